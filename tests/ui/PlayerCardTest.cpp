// The card of another player: the family line by zone rule (names escaped),
// the hero line, following target changes and renames, and the party
// invite rules.
#include <gmock/gmock.h>

#include "UITestSupport.h"
#include "engine/Behaviour.h"
#include "engine/ui/UITestDriver.h"
#include "messages/common/PartyRecords_records.h"
#include "pawns/core/CharacterPawn.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/models/ModelServices.h"
#include "state/models/cPartyData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UIPopup_PlayerData.h"

namespace uitest {
namespace {

// A character pawn as the card asks about it: a kind and the pawn's data,
// set by the test.
class CardPawn : public VORN::CharacterPawn {
  VORN_ENGINE_TYPE(CardPawn, VORN::CharacterPawn)

 public:
  VORN::ePawnType PawnType() const override { return type; }
  void ResetObservableStateMachine() override {}

  VORN::ePawnType type = VORN::ePawnType::PLAYER;
  // Player() gives the same object to the data manager, so a change made there is visible through
  // the pawn too. Null stands for a pawn without data.
  std::shared_ptr<VORN::cBasePawnData> data;
};

using ::testing::ElementsAre;
using VORN::CharacterPawn;
using VORN::DataManager;
using VORN::ePawnType;
using VORN::UIPopup_PlayerData;
using VORN::UISystem_MessagePanel;
namespace NP = VORN::NetPacket;

// Differs from the family ids given to other players in these tests, so the party rules can tell
// the player from them.
constexpr uint64_t kOwnFamily = 1000;

// Answers the card's questions about pawns from the fields of CardPawn. The casts below are
// unchecked and hold because the fixture creates its pawns through Pawn(), which adds a CardPawn.
class PlayerCardWorld : public VORN::IPlayerDataWorld {
 public:
  engine::Ref<CharacterPawn> AsCharacterPawn(const engine::Any& value) override {
    engine::Ref<CharacterPawn> pawn;
    // A value that holds no pawn leaves the reference empty, and the empty reference is the
    // answer.
    value.TryGet(pawn);
    return pawn;
  }
  std::optional<ePawnType> PawnType(const engine::Ref<CharacterPawn>& pawn) override {
    // No pawn gives no kind at all, which differs from a pawn of a kind that is not a player.
    if (!pawn) return std::nullopt;
    return static_cast<const CardPawn*>(pawn.Get())->type;
  }
  int32_t PawnId(const engine::Ref<CharacterPawn>& pawn) override {
    const auto* card = static_cast<const CardPawn*>(pawn.Get());
    // Both a missing pawn and a pawn without data give id 0.
    return card && card->data ? card->data->PawnId() : 0;
  }
  std::shared_ptr<VORN::cBasePawnData> PawnData(const engine::Ref<CharacterPawn>& pawn) override {
    const auto* card = static_cast<const CardPawn*>(pawn.Get());
    return card ? card->data : nullptr;
  }
  // As the zone world does: the target goes and the pick event says so.
  void RemovePickingTargetPawn() override {
    ++removed;
    // Raised inside the call, so whoever follows the target learns of the loss before this method
    // returns.
    if (auto* bus = VORN::EventManager::inst()) bus->OnInputPickingUpdateTarget(nullptr);
  }
  int removed = 0;
};

// The outlaw model asks the pawn layer for the chased pawn's id first.
class PlayerCardPawns : public VORN::IModelPawns {
 public:
  int32_t PawnId(const VORN::ModelPawnRef& pawn) override {
    // The pawn itself is recorded, since the id returned is the same for every pawn and could not
    // tell them apart.
    asked.push_back(pawn);
    return 0;
  }
  std::vector<VORN::ModelPawnRef> asked;
};

class ui_misc_PlayerCard : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // The bus is created before the run screen opens; the world finds it through inst(), and the
    // tests raise their events on it.
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    DataManager::ResetForTests();
    dm = DataManager::inst();
    dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
    dm->SetFamilyUid(kOwnFamily);
    // A hero's name takes two lookups: index 100 gives the key HERO_100 here, and the string table
    // turns that into "Archer".
    Rows(VORN::TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX":100,"CHARACTER_NAME_STRKEY":"HERO_100"},
             {"CHARACTER_INDEX":200,"CHARACTER_NAME_STRKEY":"HERO_200"}])");
    Rows(VORN::TableManager::stringTable(),
         R"([{"STRKEY":"HERO_100","KO_KR":"Archer","ID_ID":"Archer","EN_US":"Archer"},
             {"STRKEY":"HERO_200","KO_KR":"Knight","ID_ID":"Knight","EN_US":"Knight"},
             {"STRKEY":"ZONE_LIMIT_UNKNOWN_NAME","KO_KR":"???","ID_ID":"???","EN_US":"???"}])");
    UIPopup_PlayerData::SetWorld(world);
    VORN::ModelServices services;
    // The service holds a bare pointer to a member of this fixture, so TearDown has to reset the
    // services before the fixture is gone.
    services.pawns = &pawns;
    VORN::ModelServices::Set(services);
    // The default zone for the tests is one where names are visible and the outlaw button is
    // enabled.
    SetPk(VORN::eNetAreaPkType::PK);
    Open<UIPanel_RunMain>();
    TakeHooks();
  }
  void TearDown() override {
    // The world is static state of the card class and would otherwise stay in place for the next
    // suite.
    UIPopup_PlayerData::SetWorld(nullptr);
    VORN::ModelServices::Reset();
    UITest::TearDown();
    DataManager::ResetForTests();
  }
  template <class T>
  static void Rows(T* table, std::string_view json) {
    // A failed ASSERT leaves only this helper, and needs it to return void; SetUp itself goes on.
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }
  // A map of the rule becomes the current map.
  void SetPk(VORN::eNetAreaPkType pk, VORN::eNetAreaType area = VORN::eNetAreaType::ZONE_FIELD) {
    VORN::tbl::cMapBasicTable_Record map;
    // Each call makes a map with an index of its own, starting at 1, so setting the same rule
    // twice still changes the map.
    map.MAP_INDEX = ++mapIndex;
    map.PK_TYPE = pk;
    map.AREA_TYPE = area;
    dm->UpdateMapInfos(map);
  }
  // Another player's hero in sight.
  CardPawn* Player(int32_t pawnId, uint64_t family, std::string name, std::string guild = "", int32_t level = 42,
                        int64_t hero = 100) {
    auto data = VORN::cOtherPawnData::New();
    data->SetPawnId(pawnId);
    data->SetFamilyUid(family);
    data->SetFamilyName(std::move(name));
    data->SetLevel(level);
    // Selects the row of the hero table: 100 is Archer, 200 is Knight, and an index without a row
    // gives an empty name.
    data->SetDymmyTableIndex(hero);
    // Without a guild name no guild data is set at all, and the family line then ends after the
    // name.
    if (!guild.empty()) data->GuildData(77, guild, 0);
    dm->AddOtherDummyData(data);
    return Pawn(ePawnType::PLAYER, data);
  }
  static CardPawn* Pawn(ePawnType type, std::shared_ptr<VORN::cBasePawnData> data = nullptr) {
    auto* pawn = engine::GameObject::Create("Pawn")->AddComponent<CardPawn>();
    pawn->type = type;
    pawn->data = std::move(data);
    return pawn;
  }
  UIPopup_PlayerData* OpenCard(CharacterPawn* pawn) {
    // The parameter type makes the argument a CharacterPawn pointer whatever the caller holds, in
    // line with the reference type the world reads it back as.
    return Open<UIPopup_PlayerData>(engine::AnyList{engine::Any(pawn)});
  }
  static void CloseCard() {
    UIManager::CloseWindow<UIPopup_PlayerData>(false);
    Tick(3);
  }
  // Finds the card after it was closed as well, so tests can read it in that state; IsOpen tells
  // whether it is showing.
  static UIPopup_PlayerData* Card() { return UIManager::GetWindow<UIPopup_PlayerData>(); }
  static bool IsOpen() { return UIManager::HasOpenWindow<UIPopup_PlayerData>(); }
  static std::string FamilyLine() { return Card()->_txtFamilyInfo->text(); }
  static std::string HeroLine() { return Card()->_txtCharacterInfo->text(); }
  static bool MenuShown() { return Card()->_menu->activeSelf(); }
  // Presses a button and lets the click throttle pass.
  static void Press(const engine::Ref<Arvelin::UIButton>& button) {
    engine::UITestDriver::Press(button->gameObject());
    // Without these frames the throttle could swallow the next press in the same test.
    Tick(12);
  }
  static std::string LastMessage() {
    const auto& shown = UISystem_MessagePanel::ShownHistory();
    return shown.empty() ? std::string() : shown.back();
  }
  void JoinParty(VORN::eNetPartyInviteType invite, std::vector<uint64_t> members) {
    NP::sNetPartyInfoT info;
    info.PartyId = 5;
    // The first id is the leader, so the list must not be empty.
    info.LeaderUid = members.front();
    info.Option = std::make_shared<NP::sNetPartyOptionT>();
    info.Option->InviteType = invite;
    for (uint64_t uid : members) {
      auto m = std::make_shared<NP::sNetPartyMemberInfoT>();
      m->UserUid = uid;
      m->FamilyName = "member" + std::to_string(uid);
      m->IsLeader = uid == members.front();
      info.MemberInfos.push_back(m);
    }
    // Only the party data changes here; a test raises the matching party event itself when the
    // card has to hear of it.
    dm->PartyData().SetupPartyInfo(info);
    for (const auto& m : info.MemberInfos) dm->PartyData().AddMemberInfo(*m);
  }

  std::shared_ptr<PlayerCardWorld> world = std::make_shared<PlayerCardWorld>();
  PlayerCardPawns pawns;
  engine::Ref<VORN::EventManager> bus;
  DataManager* dm = nullptr;
  int64_t mapIndex = 0;
};

TEST_F(ui_misc_PlayerCard, FamilyLineAndOutlawButtonFollowTheZoneRule) {
  struct Case {
    VORN::eNetAreaPkType pk;
    const char* guild;
    const char* familyLine;
    bool canChase;
  };
  // Name and outlaw button vary independently: FREE_PK_ALL replaces both family and guild with the
  // unknown name but still allows the chase, while SAFE shows the name and forbids it.
  const Case cases[] = {
      {VORN::eNetAreaPkType::NONE, "Owls", "Kim <color=#969696>Owls</color>", false},
      {VORN::eNetAreaPkType::SAFE, "", "Kim", false},
      {VORN::eNetAreaPkType::FREE_PK, "Owls", "Kim <color=#969696>Owls</color>", true},
      {VORN::eNetAreaPkType::PK, "", "Kim", true},
      {VORN::eNetAreaPkType::FREE_PK_ALL, "Owls", "???", true},
      {static_cast<VORN::eNetAreaPkType>(9), "", "Kim", false},  // a rule the client does not know
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pk));
    // The rule is set before the card opens, because the lines are read right after opening.
    SetPk(c.pk);
    auto* card = OpenCard(Player(7, 2000, "Kim", c.guild));
    ASSERT_TRUE(IsOpen());
    EXPECT_EQ(FamilyLine(), c.familyLine);
    EXPECT_EQ(card->_btnBaron->interactable(), c.canChase);
    // The hero line is the same under each rule, even where the family is unknown.
    EXPECT_EQ(HeroLine(), "<color=#FFAF32>LV.42</color> Archer");
    EXPECT_FALSE(MenuShown());
    CloseCard();
  }
}

TEST_F(ui_misc_PlayerCard, PlayerWrittenNamesCarryNoMarkup) {
  OpenCard(Player(7, 2000, "<b>Kim", "<color=red>Owls", 3, 999));  // 999: no hero record
  // Only the "<" is wrapped in noparse, which is enough to keep a tag from starting. The grey
  // colour tag around the guild is the card's own and stays active.
  EXPECT_EQ(FamilyLine(), "<noparse><</noparse>b>Kim <color=#969696><noparse><</noparse>color=red>Owls</color>");
  // With no hero record the name is empty, but the space in front of it remains.
  EXPECT_EQ(HeroLine(), "<color=#FFAF32>LV.3</color> ");
}

TEST_F(ui_misc_PlayerCard, TopAreaIsHiddenWhileTheCardIsOpen) {
  std::vector<bool> calls;
  auto* runMain = UIManager::GetWindow<UIPanel_RunMain>();
  ASSERT_NE(runMain, nullptr);
  // Points the window at a local vector, so it has to be cleared before the test returns; the
  // window lives on until TearDown.
  runMain->topArea = &calls;
  OpenCard(Player(7, 2000, "Kim"));
  EXPECT_THAT(calls, ElementsAre(false));
  Press(Card()->_btnCancel);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(world->removed, 1) << "the picked target is dropped";
  ASSERT_FALSE(calls.empty());
  // Only the last call is checked, so the number of calls made while closing is left open.
  EXPECT_TRUE(calls.back());
  runMain->topArea = nullptr;
}

TEST_F(ui_misc_PlayerCard, FollowsThePickedTarget) {
  OpenCard(Player(7, 2000, "Kim"));
  // Opened first, so that the later check really shows the menu being closed by the change of
  // target.
  Press(Card()->_btnMenu);
  EXPECT_TRUE(MenuShown());

  // A second player: the card shows them, the menu closed.
  CharacterPawn* second = Player(8, 3000, "Lee", "", 9, 200);
  bus->OnInputPickingUpdateTarget(second);
  Tick(3);
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(FamilyLine(), "Lee");
  EXPECT_EQ(HeroLine(), "<color=#FFAF32>LV.9</color> Knight");
  EXPECT_FALSE(MenuShown());

  struct Case {
    const char* name;
    CharacterPawn* target;
  };
  // Either target must close the card: one that is no player, and none at all.
  const Case closers[] = {{"a monster", Pawn(ePawnType::MONSTER)}, {"no target", nullptr}};
  for (const Case& c : closers) {
    SCOPED_TRACE(c.name);
    CloseCard();
    OpenCard(second);
    ASSERT_TRUE(IsOpen());
    bus->OnInputPickingUpdateTarget(c.target);
    Tick(3);
    EXPECT_FALSE(IsOpen());
  }

  // Opened for what is no player, or for a pawn without player data.
  OpenCard(Pawn(ePawnType::NPC));
  Tick(3);
  EXPECT_FALSE(IsOpen());
  // Empty data of the right type is enough to keep the card open, even though the data manager
  // does not know it.
  OpenCard(Pawn(ePawnType::PLAYER, std::make_shared<VORN::cOtherPawnData>()));
  EXPECT_TRUE(IsOpen());
  CloseCard();
  auto monsterData = std::make_shared<VORN::cMonsterPawnData>();
  // The kind says player but the data is a monster's, so the kind alone does not decide.
  OpenCard(Pawn(ePawnType::PLAYER, monsterData));
  Tick(3);
  EXPECT_FALSE(IsOpen()) << "data of no other player closes the card";
}

TEST_F(ui_misc_PlayerCard, RenameOfTheShownFamilyIsShownAtOnce) {
  CardPawn* kim = Player(7, 2000, "Kim", "Owls");
  OpenCard(kim);
  bus->OnChangeFamilyNameEvent(3000, "Lee", "Park");  // another family
  EXPECT_EQ(FamilyLine(), "Kim <color=#969696>Owls</color>");
  // The event updates two places: the line gets the escaped name, and the player data keeps the
  // name as written.
  bus->OnChangeFamilyNameEvent(2000, "Kim", "<i>Kim2");
  EXPECT_EQ(FamilyLine(), "<noparse><</noparse>i>Kim2 <color=#969696>Owls</color>");
  EXPECT_EQ(std::dynamic_pointer_cast<VORN::cOtherPawnData>(kim->data)->FamilyName(), "<i>Kim2");
}

TEST_F(ui_misc_PlayerCard, InviteRules) {
  CharacterPawn* kim = Player(7, 2000, "Kim");
  CharacterPawn* member = Player(8, 3000, "Lee");
  const auto invite = [&](CharacterPawn* pawn) {
    // The menu button toggles, so each invite starts from a fresh card with its menu closed; on an
    // open menu the press would close it.
    CloseCard();
    OpenCard(pawn);
    Press(Card()->_btnMenu);
    Press(Card()->_btnPartyInvite);
    return LastMessage();
  };
  EXPECT_EQ(invite(kim), "ERRMSG_NOT_IN_PARTY");

  // Family 4000 leads and the player is an ordinary member, so under the LEADER rule the player
  // may not invite.
  JoinParty(VORN::eNetPartyInviteType::LEADER, {4000, kOwnFamily, 3000});
  bus->OnPartyJoinEvent(VORN::eNetResultType::SUCCESS, true);
  EXPECT_EQ(Card()->ErrorMsg(), "ERRMSG_DONT_HAVE_INVITE_AUTHORITY");
  // Being in the party already is reported ahead of the missing authority, although both apply
  // here.
  EXPECT_EQ(invite(member), "ERRMSG_ALREADY_HAVE_THIS_PARTY");
  EXPECT_EQ(invite(kim), "ERRMSG_DONT_HAVE_INVITE_AUTHORITY") << "nothing is sent";
  // A refused invite leaves the menu open; only the one that goes out below closes it.
  EXPECT_TRUE(MenuShown());

  // A failed creation and another family becoming leader change nothing.
  bus->OnPartyCreateEvent(VORN::eNetResultType::FAIL);
  bus->OnPartyChangeLeaderEvent(3000);
  EXPECT_EQ(invite(kim), "ERRMSG_DONT_HAVE_INVITE_AUTHORITY");

  // The player leads now: the invite goes out and the menu closes.
  bus->OnPartyChangeLeaderEvent(kOwnFamily);
  EXPECT_EQ(invite(kim), "MSG_PARTY_INVITE_TEXT");
  EXPECT_FALSE(MenuShown());

  // The rule survives closing; leaving the party leaves the reason behind.
  CloseCard();
  // The data is cleared before the event, so whoever handles the event already finds no party.
  dm->PartyData().ClearPartyInfo();
  bus->OnPartyLeaveEvent(VORN::eNetResultType::SUCCESS, false);
  // The closed card still follows party events. The stored reason differs from the message shown
  // on the next press, where having no party is reported instead.
  EXPECT_EQ(Card()->ErrorMsg(), "ERRMSG_NOT_JOIN_PARTY");
  EXPECT_EQ(invite(kim), "ERRMSG_NOT_IN_PARTY");
}

TEST_F(ui_misc_PlayerCard, MenuButtons) {
  CharacterPawn* kim = Player(7, 2000, "Kim");
  auto* card = OpenCard(kim);
  Press(card->_btnMenu);
  EXPECT_TRUE(MenuShown());
  Press(card->_btnMenu);
  EXPECT_FALSE(MenuShown());
  for (auto* button : {&card->_btnGuildInfo, &card->_btnFriendReq}) {
    Press(card->_btnMenu);
    Press(*button);
    EXPECT_EQ(LastMessage(), "ERRMSG_DUNGEON_NOT_OPEN_MENU");
    // These buttons leave the menu open. This press closes it, or the next round's first press
    // would close the menu instead of opening it.
    Press(card->_btnMenu);
  }
  Press(card->_btnMenu);
  Press(card->_btnBaron);
  EXPECT_FALSE(MenuShown());
  // Fatal on purpose, since the next line reads the first element.
  ASSERT_EQ(pawns.asked.size(), 1u) << "the outlaw model is asked to chase the shown pawn";
  EXPECT_TRUE(pawns.asked[0] == engine::Ref<CharacterPawn>(kim));

  // In a guild-battle zone the menu and its button are hidden.
  CloseCard();
  // The PK rule stays as it was and only the area type changes, so the hiding comes from the area.
  SetPk(VORN::eNetAreaPkType::PK, VORN::eNetAreaType::INSTANCE_GVG);
  OpenCard(kim);
  EXPECT_FALSE(card->_btnMenu->gameObject()->activeSelf());
  EXPECT_FALSE(MenuShown());
  CloseCard();
  SetPk(VORN::eNetAreaPkType::PK);
  OpenCard(kim);
  // The same card object is used again, so the hidden button has to be brought back when the card
  // opens elsewhere.
  EXPECT_TRUE(card->_btnMenu->gameObject()->activeSelf());
}

}  // namespace
}  // namespace uitest
