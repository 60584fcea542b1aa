// The field screen's windows that open over it, each opened as the player
// opens it: every control of the window takes a real tap at its centre, and
// what the taps then do is what the player sees.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "shell/EventManager.h"
#include "shell/MainThreadManager.h"
#include "support/RunMainFixture.h"
#include "support/TapReach.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tests/state/LoopbackFixture.h"
#include "messages/c2ls/Service_records.h"
#include "messages/c2s/Channel_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIPopup_BuffDetailView.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/control/UIEntry_ChannelList.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/panel/UIEntry_RunMain_TopArea.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "ui/hud/radar/UIPopup_Option_Radar.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/hud/merge/UIPopup_ServerMerge.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"

namespace hudtest {
namespace tapwindows {
namespace {

// Drives the windows that open over the field screen through a loopback game, where a test server
// sends packets and records the frames it receives. The fixture seeds small tables, connects and
// enters a field map, and its helpers bring a window up by a tap, a server message or an event,
// returning null when it does not show. One test walks seven such windows and collects the
// controls that take no tap. The others open one window and follow taps to their effect, such as a
// stored world, a channel request, a label or a closed window.
constexpr int64_t kField = 1001;
constexpr int64_t kBossMap = 3001;
// The boss's actor id, shared by the appear packet, the pawn lookup and the event that raises the
// bar. It is not the monster's table index, which is 2.
constexpr int32_t kBoss = 900;
namespace C2S = VORN::NetPacket::C2S;

// The login server's side of the world choice: what it was asked to store.
class WorldChoiceLogin final : public VORN::IServerMergeLogin {
 public:
  // Keeps one entry per request in the order sent, so comparing it with a one-element list also
  // proves that nothing was sent twice.
  std::vector<uint32_t> upserts;
  // Never answers, so no family list can come from here; OpenWorldChoice hands its own reply to
  // the popup instead.
  void SendWorldFamilyInfo(OnResult) override {}
  // Records the world and drops the callback uncalled, so whatever the popup does after the final
  // confirm happens without a result from the login server.
  void SendWorldMergeInfoUpsert(uint32_t worldId, OnResult) override { upserts.push_back(worldId); }
};

class hud_tap_census_windows : public statetest::Loopback<hud_panel> {
 public:
  void RegisterTemplates() override {
    hud_panel::RegisterTemplates();
    VORN::UIPopup_ServerMerge::RegisterTemplate();
  }
  // The base seeds first. SeedTable clears a table before parsing, so rows given here replace the
  // base's rows for the same table, and the reverse order would let the base wipe these.
  void SeedTables() override {
    hud_panel::SeedTables();
    // The same three worlds that the families in OpenWorldChoice stand on; keep the two lists in
    // step.
    SeedTable(VORN::TableManager::systemValueTable(),
              R"([{"SYSTEMVALUEKEY":"SEVER_INTEFRATION_WORLD_LIST","VALUE":"1;2;3"}])");
    // The rows for 1001 and 3001 carry the same area types that the EnterMap calls pass for kField
    // and kBossMap.
    SeedTable(VORN::TableManager::mapBasicTable(), R"([
      {"MAP_INDEX":1001,"AREA_TYPE":"ZONE_FIELD","PARTY_TYPE":"NORMAL"},
      {"MAP_INDEX":2001,"AREA_TYPE":"ZONE_CITY","PARTY_TYPE":"NORMAL"},
      {"MAP_INDEX":3001,"AREA_TYPE":"INSTANCE_PVE","PARTY_TYPE":"NORMAL"}])");
    // Index 2 is what ShowBoss puts in the boss's TableIdx.
    SeedTable(VORN::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX":2,"GRADE_TYPE":"BOSS_FIELD","MONSTER_LV":30,"MONSTER_NAME_STRKEY":"BOSS"}])");
    // One ability of each type: the boss carries 11 and 12, so the detail window has one row for
    // its buff tab and one for its debuff tab.
    SeedTable(VORN::TableManager::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":11,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_ICON_GROUP":1},
      {"SKILL_ABILITY_INDEX":12,"ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_ICON_GROUP":2}])");
    // The buff detail test looks for these key strings inside the row names, so a renamed key must
    // be changed there too.
    SeedTable(VORN::TableManager::skillBasicTable(), R"([
      {"SKILL_INDEX":7001,"SKILL_NAME_STRKEY":"SKILL_7001"},{"SKILL_INDEX":7002,"SKILL_NAME_STRKEY":"SKILL_7002"}])");
  }
  void SetUp() override {
    Loopback::SetUp();
    auto* threads = engine::GameObject::Create("MainThreadManager")->AddComponent<VORN::MainThreadManager>();
    threads->StartRoutine(threads->Initialize());
    // A failed connect leaves SetUp at once, with login still null and no map entered. The test
    // framework then skips the test body but still runs TearDown.
    ASSERT_TRUE(ConnectGame());
    login = std::make_shared<WorldChoiceLogin>();
    VORN::IServerMergeLogin::Set(login);
    EnterMap(kField, VORN::eNetAreaType::ZONE_FIELD);
  }
  void TearDown() override {
    // The login hook is static and outlives the fixture, so it is cleared here; otherwise the next
    // test would start with this one's double.
    VORN::IServerMergeLogin::Set(nullptr);
    Loopback::TearDown();
  }

  // A tap as a finger gives it: it must land on the control.
  void Tap(const engine::Component* c) {
    // A failed assertion returns from Tap only, and the calling helper runs on. A caller that must
    // stop has to ask HasFatalFailure, as the census loop does. A null control fails here before
    // it is dereferenced.
    ASSERT_TRUE(c && c->gameObject()->activeInHierarchy()) << "the control is shown";
    Advance(1.0f);  // past a button's click interval
    engine::GameObject* go = c->gameObject();
    // The landing is worked out before the click, so a covered control fails with the path of
    // whatever lies on top instead of showing up later as a missing effect.
    const engine::UITestDriver::Landing landing = engine::UITestDriver::LandingOf(go);
    ASSERT_TRUE(landing.reaches) << engine::UITestDriver::PathOf(go) << " lies under "
                                 << (landing.top ? engine::UITestDriver::PathOf(landing.top) : "nothing");
    engine::UITestDriver::Click(go);
    // Gives the click three frames to take effect, so callers can read the result straight after
    // Tap.
    Tick(3);
  }

  static VORN::UIPanel_SavingMode* Saving() { return VORN::UIManager::GetWindow<VORN::UIPanel_SavingMode>(); }
  static bool SavingShown() { return VORN::UIManager::IsEnableWindowType(&VORN::UIPanel_SavingMode::StaticType()); }
  VORN::UIPanel_SavingMode* OpenSaving() {
    Tap(Panel()->_communityUI->_btnSavingMode.Get());
    Tick(3);
    // The window type must be enabled before the pointer is handed out, so a non-null result means
    // the screen is showing and not just that GetWindow found one.
    return SavingShown() ? Saving() : nullptr;
  }
  // The choice as the login server's family reply opens it: three level-10
  // families on worlds 1 to 3.
  VORN::UIPopup_ServerMerge* OpenWorldChoice() {
    auto reply = std::make_shared<VORN::NetPacket::C2LS::sNetRecv_WorldFamilyInfoT>();
    for (uint32_t world : {1u, 2u, 3u}) {
      auto f = std::make_shared<VORN::NetPacket::sNetSimpleFamilyInfoT>();
      f->WorldID = world;
      f->Lv = 10;
      f->Name = "family" + std::to_string(world);
      reply->Infos.push_back(f);
    }
    // The selection record keeps its default values, which stands for no earlier choice; the world
    // choice test relies on confirm being off at the start.
    reply->Select = std::make_shared<VORN::NetPacket::sNetWorldMergeSelectT>();
    VORN::OpenServerMergePopup(std::move(reply));
    Tick(3);
    return VORN::UIManager::IsEnableWindowType(&VORN::UIPopup_ServerMerge::StaticType())
               ? VORN::UIManager::GetWindow<VORN::UIPopup_ServerMerge>()
               : nullptr;
  }

  // The minimap tab lit by a tap, as the player lights it.
  void LightMinimap() {
    // The tab is a toggle, so it is tapped only while off. That lets several helpers that need the
    // minimap run one after another in a test.
    if (!Panel()->_tglSubMenuMinimap->isOn()) Tap(Panel()->_tglSubMenuMinimap.Get());
  }
  // The server's crowd reply for the channel query, then the list opened by
  // the minimap's channel button, its rows made from the reply.
  VORN::UIEntry_ChannelList* OpenChannels() {
    C2S::sNetRecv_TerrainChannelInfoT reply;
    reply.Result = VORN::eNetResultType::SUCCESS;
    reply.TerrainIdx = kField;
    reply.ChannelCrowdRate = std::make_shared<VORN::NetPacket::sNetChannelCrowdRateListT>();
    // Ids run from 1 in list order, so row i of the opened list is expected to be channel i + 1:
    // Rows()[2] is channel 3.
    for (int32_t id : {1, 2, 3, 4}) {
      auto entry = std::make_shared<VORN::NetPacket::sNetChannelCrowdRateT>();
      entry->ChannelId = id;
      entry->CrowdRate = 0.1f * static_cast<float>(id);
      reply.ChannelCrowdRate->List.Items().push_back(entry);
    }
    // The crowd reply is sent before the list is opened, and the wait for rows below covers the
    // time it takes to arrive.
    Reply(C2S::eNetSendPID::TerrainChannelInfo, reply);
    LightMinimap();
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = Panel()->_entryMinimap.Get();
    Tap(minimap->_BtnChannel.Get());
    VORN::UIEntry_ChannelList* list = minimap->_entryChannelList.Get();
    // The rows depend on a packet crossing the connection, so the game is pumped until all four
    // exist rather than for a fixed number of frames. If they never come, the caller gets null.
    if (!statetest::LoopbackGame::PumpUntil([&] { return list->Rows().size() == 4; })) return nullptr;
    Tick(2);
    return list;
  }
  // Call this only while the list is closed: the same minimap button also closes it, which is how
  // the census puts the list away.
  VORN::UIEntry_TargetRange* OpenRanges() {
    LightMinimap();
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = Panel()->_entryMinimap.Get();
    Tap(minimap->_BtnTargetRange.Get());
    VORN::UIEntry_TargetRange* list = minimap->_entryTargetRange.Get();
    return list && list->gameObject()->activeInHierarchy() ? list : nullptr;
  }
  VORN::UIPopup_Option_Radar* OpenRadarOptions() {
    // Like the minimap's tab, the radar's is tapped only when it is not already lit, because the
    // settings button is on the entry that goes with it.
    if (!Panel()->_tglSubMenuRadar->isOn()) Tap(Panel()->_tglSubMenuRadar.Get());
    Tap(Panel()->_entryRadar->_btnSetting.Get());
    return VORN::UIManager::IsEnableWindowType(&VORN::UIPopup_Option_Radar::StaticType())
               ? VORN::UIManager::GetWindow<VORN::UIPopup_Option_Radar>()
               : nullptr;
  }
  // A boss map whose boss the game peer makes appear, with a buff and a
  // debuff on it; the map then raises the boss's bar.
  VORN::UIEntry_MonsterHp* ShowBoss() {
    // Moves the session to the boss map and nothing here moves it back, so a test that needs the
    // field must do that part before calling ShowBoss.
    EnterMap(kBossMap, VORN::eNetAreaType::INSTANCE_PVE);
    C2S::sNetRecv_NtfyAppearT appear;
    appear.ActorInfo = std::make_shared<VORN::NetPacket::sNetActorInfoT>();
    // A reference to the packet's own pointer, so the assignment below fills the packet itself and
    // not a local copy.
    auto& base = appear.ActorInfo->ActorBaseInfo;
    base = std::make_shared<VORN::NetPacket::sNetActorBaseInfoT>();
    base->Type = VORN::eNetActorType::MONSTER;
    base->ActorId = kBoss;
    base->TableIdx = 2;
    base->Hp = 5000;
    base->MaxHp = 10000;
    base->Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
    // Each tuple is buff id, ability and skill. Buff 1 joins ability 11, a BUFF, to skill 7001;
    // buff 2 joins ability 12, a DEBUFF, to skill 7002. The tab test expects exactly this pairing.
    for (auto [id, ability, skill] : {std::tuple{1, 11, 7001}, std::tuple{2, 12, 7002}}) {
      auto b = std::make_shared<VORN::NetPacket::sNetBuffInfoT>();
      b->BuffId = id;
      b->AbliltyIdx = ability;
      b->SkillBaseInfo = std::make_shared<VORN::NetPacket::sNetSkillBaseT>();
      b->SkillBaseInfo->Idx = skill;
      b->SkillBaseInfo->Level = 1;
      b->RemainTime = 60000;
      appear.ActorInfo->BuffList.push_back(b);
    }
    if (!server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyAppear), VORN::NetPacket::EncodeToVector(appear)))
      return nullptr;
    std::shared_ptr<VORN::cBasePawnData> pawn;
    // The event below names the boss by id alone, so the pawn data must have arrived first. The
    // second half of the condition also rejects a lookup that succeeds with an empty pointer.
    if (!statetest::LoopbackGame::PumpUntil([&] { return dm->TryGetPawnData(kBoss, pawn) && pawn; })) return nullptr;
    bus->OnShowBossHud(kBoss);
    Tick(3);
    VORN::UIEntry_MonsterHp* bar = Panel()->_topArea->_MonsterHpHud.Get();
    // Null covers both a bar that does not exist and one that is hidden, so callers need a single
    // check.
    return bar && bar->gameObject()->activeInHierarchy() ? bar : nullptr;
  }
  VORN::UIPopup_BuffDetailView* OpenBossBuffs() {
    VORN::UIEntry_MonsterHp* bar = ShowBoss();
    if (!bar) return nullptr;
    // The detail button belongs to the buff item on the boss's bar, which is why the bar has to be
    // showing before this tap.
    Tap(bar->_buffItem->_btnBuffDetailView.Get());
    Tick(2);
    auto* view = VORN::UIManager::GetWindow<VORN::UIPopup_BuffDetailView>();
    return view && view->isActiveAndEnabled() ? view : nullptr;
  }
  // The skill names of the detail's rows.
  static std::vector<std::string> DetailRows(const VORN::UIPopup_BuffDetailView& view) {
    std::vector<std::string> out;
    // Walks the scroll content in child order, so the result also carries the order in which the
    // rows are laid out.
    for (engine::Transform* child : view._buffDetailScroll->content()->transform()->children()) {
      auto* info = child->gameObject()->GetComponent<VORN::UISlot_BuffDetailInfo>();
      // Skips children that are switched off or are not detail rows. A one-element match on the
      // result therefore means that a single named row is showing.
      if (child->gameObject()->activeSelf() && info && info->_txtSkillName) out.push_back(info->_txtSkillName->text());
    }
    return out;
  }

  // Shared with the static login hook; the fixture keeps its own reference so that a test can read
  // the recorded worlds.
  std::shared_ptr<WorldChoiceLogin> login;
};

TEST_F(hud_tap_census_windows, EveryControlOfEachWindowOverTheFieldTakesATapAtItsCentre) {
  // The order of the entries matters. The two boss windows come last because ShowBoss leaves the
  // session in the boss map, while the channel list is opened with a reply for the field map.
  const struct Window {
    const char* name;
    // Opens the window as the player does; what it shows on top.
    std::function<const engine::GameObject*(hud_tap_census_windows&)> open;
    // Puts the window away before the next entry opens, so that it does not lie over the buttons
    // the next one has to tap. The boss's bar has nothing to close.
    std::function<void(hud_tap_census_windows&)> close;
    // The fewest controls the walk must meet. Without this floor a window that came up empty would
    // pass, since no controls means no misses.
    size_t least;
  } windows[] = {
      {"the power-saving screen",
       [](hud_tap_census_windows& f) -> const engine::GameObject* {
         VORN::UIPanel_SavingMode* saving = f.OpenSaving();
         return saving ? saving->gameObject() : nullptr;
       },
       [](hud_tap_census_windows& f) {
         VORN::UIManager::CloseWindow<VORN::UIPanel_SavingMode>(false);
         f.Tick(3);
       },
       3},
      {"the world choice",
       [](hud_tap_census_windows& f) -> const engine::GameObject* {
         VORN::UIPopup_ServerMerge* choice = f.OpenWorldChoice();
         return choice ? choice->gameObject() : nullptr;
       },
       [](hud_tap_census_windows& f) {
         VORN::UIManager::CloseWindow<VORN::UIPopup_ServerMerge>(false);
         f.Tick(3);
       },
       3},
      {"the channel list with the server's channels",
       [](hud_tap_census_windows& f) -> const engine::GameObject* {
         VORN::UIEntry_ChannelList* list = f.OpenChannels();
         return list ? list->gameObject() : nullptr;
       },
       [](hud_tap_census_windows& f) { f.Tap(Panel()->_entryMinimap->_BtnChannel.Get()); },
       5},
      {"the target-range list",
       [](hud_tap_census_windows& f) -> const engine::GameObject* {
         VORN::UIEntry_TargetRange* list = f.OpenRanges();
         return list ? list->gameObject() : nullptr;
       },
       [](hud_tap_census_windows& f) { f.Tap(Panel()->_entryMinimap->_BtnTargetRange.Get()); },
       6},
      {"the radar options",
       [](hud_tap_census_windows& f) -> const engine::GameObject* {
         VORN::UIPopup_Option_Radar* popup = f.OpenRadarOptions();
         return popup ? popup->gameObject() : nullptr;
       },
       [](hud_tap_census_windows& f) {
         VORN::UIManager::CloseWindow<VORN::UIPopup_Option_Radar>(false);
         f.Tick(3);
       },
       20},
      {"the boss's bar",
       [](hud_tap_census_windows& f) -> const engine::GameObject* {
         VORN::UIEntry_MonsterHp* bar = f.ShowBoss();
         return bar ? bar->gameObject() : nullptr;
       },
       [](hud_tap_census_windows&) {},
       2},
      {"the boss's buff detail",
       [](hud_tap_census_windows& f) -> const engine::GameObject* {
         VORN::UIPopup_BuffDetailView* view = f.OpenBossBuffs();
         return view ? view->gameObject() : nullptr;
       },
       [](hud_tap_census_windows& f) {
         VORN::UIManager::CloseWindow<VORN::UIPopup_BuffDetailView>(false);
         f.Tick(3);
       },
       3},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    const engine::GameObject* root = w.open(*this);
    // The open helpers tap through Tap, whose fatal failures do not unwind past it. Stopping here
    // keeps the walk from going on with a window that was opened only in part.
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_NE(root, nullptr) << w.name << " opens";
    size_t seen = 0;
    // Fills seen with the number of controls met and returns the ones a tap does not reach. Both
    // checks below are non-fatal, so one bad window does not hide the results of the later ones.
    const std::vector<std::string> misses = tapreach::TapMisses({root}, seen);
    EXPECT_TRUE(misses.empty()) << misses.size() << " of " << seen << " controls take no tap in " << w.name << ":"
                                << tapreach::MissList(misses);
    EXPECT_GE(seen, w.least) << w.name;
    w.close(*this);
  }
}

TEST_F(hud_tap_census_windows, ThePowerSavingScreenIsLeftByItsHomeButtonAndBySwipingFromItsStrip) {
  const struct {
    const char* way;
    std::function<void(hud_tap_census_windows&, VORN::UIPanel_SavingMode&)> leave;
  } ways[] = {
      {"home button", [](hud_tap_census_windows& f, VORN::UIPanel_SavingMode& p) { f.Tap(p._btnGotoHome.Get()); }},
      {"swipe from the strip",
       [](hud_tap_census_windows&, VORN::UIPanel_SavingMode& p) {
         // The drag goes to the strip without passing through Tap, so the check that a finger
         // would really land there is made here.
         engine::GameObject* strip = p._rectTouchPoint->gameObject();
         EXPECT_TRUE(engine::UITestDriver::LandingOf(strip).reaches) << "the swipe starts on the strip";
         engine::UITestDriver::Drag(strip, {120.0f, 0.0f}, 2);
       }},
  };
  // Both ways run in one session, so the second round also shows that the screen can be opened
  // again after it was left.
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    VORN::UIPanel_SavingMode* saving = OpenSaving();
    ASSERT_NE(saving, nullptr);
    EXPECT_FALSE(worldCamera->gameObject()->activeSelf()) << "the world goes dark";
    w.leave(*this, *saving);
    // Needed for the swipe, which does not get the frames that Tap runs after a click.
    Tick(3);
    EXPECT_FALSE(SavingShown());
    EXPECT_TRUE(worldCamera->gameObject()->activeSelf()) << "the world shows again";
    EXPECT_TRUE(Panel()->gameObject()->activeInHierarchy()) << "the field screen is back";
  }
}

TEST_F(hud_tap_census_windows, ThePowerSavingScreensChatAndReturnButtonsTakeTheirTaps) {
  VORN::UIPanel_SavingMode* saving = OpenSaving();
  ASSERT_NE(saving, nullptr);
  // Only the landing is checked and nothing is clicked, so the screen stays open for the second
  // button. The casts give the braced list a single element type.
  for (const engine::Component* c : {static_cast<const engine::Component*>(saving->_btnChat.Get()),
                                     static_cast<const engine::Component*>(saving->_btnReturnCity.Get())}) {
    ASSERT_NE(c, nullptr);
    const engine::UITestDriver::Landing landing = engine::UITestDriver::LandingOf(c->gameObject());
    EXPECT_TRUE(landing.reaches) << c->gameObject()->name() << " lies under "
                                 << (landing.top ? engine::UITestDriver::PathOf(landing.top) : "nothing");
  }
  // SetUp entered a map of type ZONE_FIELD, so returning to the city must be on offer.
  EXPECT_TRUE(saving->_btnReturnCity->IsInteractable()) << "the field is no city";
}

// The family rows lie clear of confirm, which stays off until a pick: a
// tap on a row picks it, confirm then shows the check, whose own confirm
// stores the pick with the login server.
TEST_F(hud_tap_census_windows, TheWorldChoiceIsMadeByTappingAFamilyAndConfirmingTwice) {
  VORN::UIPopup_ServerMerge* choice = OpenWorldChoice();
  ASSERT_NE(choice, nullptr);
  VORN::UIEntry_ServerMerge& view = *choice->_serverMerge;
  // Fatal, because rows 0 to 2 are indexed below.
  ASSERT_GE(view._userInfos.size(), 3u);
  EXPECT_FALSE(view._btnConfirm->interactable()) << "nothing is picked yet";
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const engine::UITestDriver::Landing landing = engine::UITestDriver::LandingOf(view._userInfos[i].toggle->gameObject());
    EXPECT_TRUE(landing.reaches) << "the row lies under "
                                 << (landing.top ? engine::UITestDriver::PathOf(landing.top) : "nothing");
  }
  // Row 2 is the third family of the reply, on world 3, which is why the selected world is
  // expected to be 3.
  Tap(view._userInfos[2].toggle.Get());
  EXPECT_TRUE(view._userInfos[2].toggle->isOn());
  EXPECT_EQ(view.SelectWorldID(), 3u);
  ASSERT_TRUE(view._btnConfirm->interactable());
  Tap(view._btnConfirm.Get());
  ASSERT_TRUE(choice->_serverCheck->gameObject()->activeInHierarchy()) << "the check of the pick shows";
  Tap(choice->_serverCheck->_btnBack.Get());
  EXPECT_TRUE(view.gameObject()->activeInHierarchy()) << "back shows the rows again";
  EXPECT_EQ(view.SelectWorldID(), 3u) << "back keeps the pick";
  // Confirms again without picking a row, so the pick that survived going back is the one that
  // gets stored.
  Tap(view._btnConfirm.Get());
  Tap(choice->_serverCheck->_btnConfirm.Get());
  // Exactly one entry: neither the first confirm nor the way back sent anything, and only the
  // check's own confirm stores the world.
  EXPECT_EQ(login->upserts, std::vector<uint32_t>{3u});
  EXPECT_FALSE(VORN::UIManager::IsEnableWindowType(&VORN::UIPopup_ServerMerge::StaticType()));
}

// A row tapped picks its channel, and the move asks the server for that one.
TEST_F(hud_tap_census_windows, AChannelRowTappedIsTheOneTheMoveAsksFor) {
  VORN::UIEntry_ChannelList* list = OpenChannels();
  ASSERT_NE(list, nullptr);
  Tap(list->Rows()[2]->_BtnChannel.Get());
  ASSERT_NE(list->CurrentSelectChannel(), nullptr);
  EXPECT_EQ(list->CurrentSelectChannel()->ChannelID(), 3);
  // Frames sent while connecting and opening the list are already recorded, so the search starts
  // after them.
  const size_t before = server.Frames().size();
  Tap(list->_BtnChannelMove.Get());
  std::vector<int32_t> asked;
  // The wait's own result is not used: if no request arrives, asked stays empty and the comparison
  // below fails.
  statetest::LoopbackGame::PumpUntil([&] {
    // Each poll scans again from the same start, so the list is emptied first; otherwise one
    // request could be counted several times.
    asked.clear();
    const auto frames = server.Frames();
    for (size_t i = before; i < frames.size(); ++i)
      if (frames[i].pid == static_cast<uint16_t>(C2S::eNetSendPID::MoveChannel))
        asked.push_back(VORN::NetPacket::Decode<C2S::sNetSend_MoveChannel>(frames[i].payload)->ChannelId);
    return !asked.empty();
  });
  EXPECT_EQ(asked, std::vector<int32_t>{3});
}

// Each range tapped is the one the minimap's button then names.
TEST_F(hud_tap_census_windows, EachSightRangeTappedIsNamedOnTheMinimap) {
  VORN::UIEntry_TargetRange* list = OpenRanges();
  ASSERT_NE(list, nullptr);
  for (size_t i = 0; i < list->_rangeScrollList.size(); ++i) {
    SCOPED_TRACE(i);
    // A pick may leave the list closed, so it is reopened only when needed. Tapping the minimap's
    // button while the list is open would close it.
    if (!list->gameObject()->activeInHierarchy()) ASSERT_NE(OpenRanges(), nullptr);
    VORN::UISlot_TargetRange* slot = list->_rangeScrollList[i].Get();
    Tap(slot->Btn());
    ASSERT_NE(slot->txtRange(), nullptr);
    // Compares the two labels with each other, so the test holds whatever text the ranges carry.
    EXPECT_EQ(Panel()->_entryMinimap->_TargetRangeTxt->text(), slot->txtRange()->text());
  }
  if (!list->gameObject()->activeInHierarchy()) ASSERT_NE(OpenRanges(), nullptr);
  Tap(list->_BtnExit.Get());
  EXPECT_FALSE(list->gameObject()->activeInHierarchy()) << "the exit closes the list";
}

TEST_F(hud_tap_census_windows, TheRadarOptionsTakeACycleByTapAndCloseByTheirButton) {
  VORN::UIPopup_Option_Radar* popup = OpenRadarOptions();
  ASSERT_NE(popup, nullptr);
  // The cycle is tapped with auto scan on, whichever state the options open in.
  if (!popup->_tglAutoScan_On->isOn()) Tap(popup->_tglAutoScan_On.Get());
  Tap(popup->_tglAutoCycle[2].Get());
  std::vector<bool> lit;
  // Reads every cycle toggle, so the comparison proves three things: the tapped one is lit, the
  // others are out, and there are four in all.
  for (const auto& cycle : popup->_tglAutoCycle) lit.push_back(cycle->isOn());
  EXPECT_EQ(lit, (std::vector<bool>{false, false, true, false})) << "one minute only";
  Tap(popup->_btnClose.Get());
  EXPECT_FALSE(VORN::UIManager::IsEnableWindowType(&VORN::UIPopup_Option_Radar::StaticType()));
}

// In a boss map the bar drops the picked target and goes back to the
// announced boss, which it keeps showing.
TEST_F(hud_tap_census_windows, TheBossBarsCancelDropsThePickedTarget) {
  VORN::UIEntry_MonsterHp* bar = ShowBoss();
  ASSERT_NE(bar, nullptr);
  int drops = 0;
  // Subscribed only after the boss is up, so events raised while the bar was being shown do not
  // count.
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cInputPickingUpdateTargetEvent>(
                 VORN::eEventType::INPUT_PICKING_UPDATE_TARGET)
                 .Subscribe([&drops](const std::shared_ptr<VORN::cInputPickingUpdateTargetEvent>& e) {
                   // Counts an event only if it carries no pawn, which is how a dropped target is
                   // announced; an event naming a pawn adds nothing.
                   drops += e && !e->_targetPawn ? 1 : 0;
                 });
  Tap(bar->_btnCancel.Get());
  // The handler holds a reference to the local counter, so the subscription is ended before that
  // counter goes out of scope.
  sub.Dispose();
  EXPECT_EQ(drops, 1);
  EXPECT_TRUE(bar->gameObject()->activeInHierarchy()) << "the boss stays on the bar";
}

TEST_F(hud_tap_census_windows, TheBuffDetailsTabsSwitchByTapAndItsCloseButtonCloses) {
  VORN::UIPopup_BuffDetailView* view = OpenBossBuffs();
  ASSERT_NE(view, nullptr);
  // The window opens on the buffs, before any tab is tapped, and the debuff's row must not be
  // among them.
  EXPECT_THAT(DetailRows(*view), ::testing::ElementsAre(::testing::HasSubstr("SKILL_7001")));
  Tap(view->_tglShowDebuff.Get());
  EXPECT_THAT(DetailRows(*view), ::testing::ElementsAre(::testing::HasSubstr("SKILL_7002")));
  Tap(view->_tglShowBuff.Get());
  EXPECT_THAT(DetailRows(*view), ::testing::ElementsAre(::testing::HasSubstr("SKILL_7001"))) << "the buffs come back";
  Tap(view->_btnCloseBuffDetailView.Get());
  EXPECT_FALSE(VORN::UIManager::IsEnableWindowType(&VORN::UIPopup_BuffDetailView::StaticType()));
}

}  // namespace
}  // namespace tapwindows
}  // namespace hudtest
