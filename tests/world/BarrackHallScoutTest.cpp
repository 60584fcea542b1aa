// The scouting room's persuasion, driven as the hero screens drive it: the
// hero on offer rented at the set-up, the friend popup's reply starting the
// persuasion, the talk box's follow-up and skip actions, and what becomes of
// a persuasion whose record, talk or hero never comes.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/SceneContent.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/PawnModel.h"
#include "shell/ClientStateServices.h"
#include "shell/CutsceneManager.h"
#include "shell/GameServices.h"
#include "state/cCharacterData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cPersuasionTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tests/world/WorldTestSupport.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/BarrackHallScoutMap.h"

namespace {

using VORN::MAP_BarrackHall_02;

// The windows the room opens, with the arguments of each one's last open.
class ScoutWindows final : public worldtest::FakeWorldWindows {
 public:
  // An entry outlives its window: closing does not remove it. A test can thus tell that a window
  // was opened at some time even when it is no longer shown.
  std::map<std::string, engine::AnyList, std::less<>> args;
  engine::Routine OpenWindowAsync(std::string className, engine::AnyArgs a) override {
    // The list is copied before `a` is moved on to the base class. A null list is kept as an empty
    // one, and a second opening replaces the first, which is how the outcome talk takes the place
    // of the suggestion talk.
    args[className] = a ? *a : engine::AnyList{};
    return FakeWorldWindows::OpenWindowAsync(std::move(className), std::move(a));
  }
  // A window that was never opened, or an argument past the end of its list, yields a default
  // value: 0, null or an empty function. Calling an empty function throws, so tests mostly check
  // it first.
  template <class T>
  T Arg(std::string_view window, size_t n) {
    auto it = args.find(window);
    T out{};
    if (it != args.end() && n < it->second.size()) it->second[n].TryGet(out);
    return out;
  }
};

// The field's pawn pool: rents wait for the test's answer, which builds a
// hero with a model, a head and an animator.
class ScoutPawns final : public worldtest::FakePawnOps {
 public:
  struct Pending {
    int64_t tableIndex;
    int64_t costumeIndex;
    // The answer may come many frames after the rent. A Ref reads as null if the parent has been
    // destroyed by then, where a plain pointer would dangle.
    engine::Ref<engine::Transform> parent;
    std::function<void(VORN::BasePawn*)> done;
  };
  std::deque<Pending> pending;
  std::vector<int64_t> rented;    // table indexes asked for
  std::vector<int64_t> gaveBack;  // table indexes returned

  void RentPlayerPawn(int64_t tableIndex, int64_t costumeIndex, engine::Transform* parent,
                      std::function<void(VORN::BasePawn*)> done) override {
    // The request is only noted and `done` is not called. The room therefore stays in its waiting
    // state until the test calls Answer, or for good if the test clears the queue.
    rented.push_back(tableIndex);
    pending.push_back({tableIndex, costumeIndex, parent, std::move(done)});
  }
  void ReturnPawn(VORN::BasePawn* pawn) override {
    auto* hero = dynamic_cast<VORN::PlayerPawn*>(pawn);
    // Null and pawns of other kinds are passed over. A returned hero is only hidden, not
    // destroyed, so a test may still hold a pointer to it.
    if (!hero) return;
    gaveBack.push_back(hero->TableIndex());
    hero->gameObject()->SetActive(false);
  }
  void Answer(bool ok = true) {
    while (!pending.empty()) {
      // The request leaves the queue before its callback runs. A rent made inside `done` is then
      // added behind it and answered in the same loop. With `ok` false each callback gets null.
      Pending p = std::move(pending.front());
      pending.pop_front();
      p.done(ok ? Make(p.tableIndex, p.parent.Get()) : nullptr);
    }
  }
  static VORN::PlayerPawn* Make(int64_t index, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("Scout_" + std::to_string(index));
    go->transform()->SetParent(parent, false);
    auto* pawn = go->AddComponent<VORN::PlayerPawn>();
    engine::GameObject* model = engine::GameObject::Create("MODEL");
    model->transform()->SetParent(go->transform(), false);
    // The model starts 0.3 above the pawn's feet, so the set-up test can see the room bring it
    // down to 0.
    model->transform()->SetLocalPosition({0.0f, 0.3f, 0.0f});
    model->AddComponent<engine::Animator>();
    auto* pawnModel = model->AddComponent<VORN::PawnModel>();
    // The controller is looked up by name, so SetUp has to register it before the first rent is
    // answered.
    pawnModel->SetupAnimatorController(
        dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset("ScoutTestController")));
    engine::GameObject* head = engine::GameObject::Create("Bip001 Head");
    head->transform()->SetParent(model->transform(), false);
    // The room finds the head by this object's name. Its height of 1.4 above the model is what the
    // close view has to follow.
    head->transform()->SetLocalPosition({0.0f, 1.4f, 0.0f});
    pawn->SetupModel(pawnModel);
    pawn->ApplyTableIndex(index);
    return pawn;
  }
};

// The calls are kept in order. "hide" followed by "show" marks one whole cut scene, and an empty
// list means none was played.
class ScoutCanvas final : public VORN::CutsceneServices {
 public:
  std::vector<std::string> calls;
  void HideCanvas() override { calls.emplace_back("hide"); }
  void ShowCanvas() override { calls.emplace_back("show"); }
};

std::string ScoutFixture(const std::string& relative) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// These are table indexes, not uids. The friend and the leader are also owned heroes, under uids
// 70 and 71; the hero on offer is not owned.
constexpr int64_t kOffer = 1001;
constexpr int64_t kFriend = 1002;
constexpr int64_t kLeader = 1003;

// SetUp leaves the room open with the rent for the hero on offer still unanswered. From there a
// test goes through ShowOffer, Reply and ToSuggestionTalk in this order, as each one needs the
// state that the one before leaves.
class ScoutRoom : public worldtest::WorldTest {
 public:
  void SetUp() override {
    WorldTest::SetUp();
    windows = scoutWindows;
    VORN::GameServices services;
    services.windows = scoutWindows;
    VORN::GameServices::Set(services);
    // The pool must be in place before the world opens, because opening it already rents the hero
    // on offer.
    VORN::ZonePawnOps::Set(scoutPawns);
    VORN::CutsceneManager::SetServices(canvas);
    // A friend that never comes is given up after half a second, well inside the 250 frames that
    // the last test waits.
    MAP_BarrackHall_02::SetWaitTimeoutSeconds(0.5f);
    engine::AnimatorController::RegisterJson("ScoutTestController",
                                             ScoutFixture("pawns/controllers/PC_CommonController.json"));
    // The anchors and cameras are told apart by their names. PersuadeZoomIn starts at height 5 and
    // depth -3: a persuasion has to replace the height with the head's and leave the depth alone.
    engine::AssetCatalogue::RegisterText("world/MAP_BarrackHall_02", R"({"version": 1, "objects": [
        {"name": "MAP_BarrackHall_02", "components": [{"type": "MAP_BarrackHall_02"}], "children": [
          {"name": "TM_MyLeaderPos", "position": [-1, 0, 0]},
          {"name": "TM_GachaCharacterPos", "position": [1, 0, 0]},
          {"name": "TM_PersuadePosition", "position": [0, 0, 2]},
          {"name": "CharacterCamera", "components": [{"type": "VirtualCamera"}]},
          {"name": "FadeCamera", "components": [{"type": "VirtualCamera"}]},
          {"name": "PersuadeCamera", "components": [{"type": "VirtualCamera"}]},
          {"name": "PersuadeZoomIn", "position": [0, 5, -3], "components": [{"type": "VirtualCamera"}]}]}]})");
    engine::SceneContent::Register("MAP_BarrackHall_02", "world/MAP_BarrackHall_02");
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
    SetUpTables();
    for (auto [uid, index, costume] : {std::tuple<uint64_t, int64_t, int64_t>{70, kFriend, 21002}, {71, kLeader, 0}}) {
      auto hero = std::make_shared<VORN::cCharacterData>();
      hero->SetUid(uid);
      hero->SetTableIndex(index);
      // The friend wears costume 21002, which must turn up in its rent request. The leader's 0
      // stands for no costume of its own.
      hero->SetClothesCostumeIndex(costume);
      dm->HaveCharacterDatas().Set(uid, hero);
    }
    // The leader is named by uid, not by table index. It speaks when a reply names no friend.
    dm->SetLeaderUid(71);
    wm = VORN::WorldManager::inst();
    ASSERT_NE(wm, nullptr);
    wm->OpenScoutWorld(kOffer, [this] { ++heroScreenActions; });
    // The world opens over several frames, and ScoutBarrack is null until the map is there. `map`
    // is only borrowed from the manager.
    ASSERT_TRUE(TickUntil([this] { return wm->ScoutBarrack() != nullptr; }, 120));
    map = wm->ScoutBarrack();
  }
  void TearDown() override {
    MAP_BarrackHall_02::SetWaitTimeoutSeconds(MAP_BarrackHall_02::kDefaultWaitTimeoutSeconds);
    // The canvas services and the two cut-scene flags are shared by the whole program. A won
    // persuasion plays a cut scene, so they are set back here for the next test.
    VORN::CutsceneManager::SetServices(nullptr);
    VORN::ClientStateServices::Get().SetIsCutSceneStart(false);
    VORN::ClientStateServices::Get().SetIsCutSceneLoad(false);
    WorldTest::TearDown();
  }

  // Item 1001 leads to product 77. The friend's row for that product gives talks 501 to 503, and
  // the row with relation 0 is the general one with 601 to 603. The last test empties some of
  // these tables and calls this again to refill them.
  void SetUpTables() {
    Rows(VORN::TableManager::characterBasicTable(),
         R"([{"CHARACTER_INDEX": 1001, "CHARACTER_CODE": "Nix"}, {"CHARACTER_INDEX": 1002, "CHARACTER_CODE": "Rakib"},
             {"CHARACTER_INDEX": 1003, "CHARACTER_CODE": "Doduv"}])");
    Rows(VORN::TableManager::shopBasicTable(),
         R"([{"SHOP_INDEX": 5, "PRODUCT_INDEX": 77, "ITEM_INDEX": 1001, "SHOP_TYPE": "SEMI_GACHA"}])");
    Rows(VORN::TableManager::persuasionTable(),
         R"([{"PRODUCT_INDEX": 77, "RELATION_CHARACTER_INDEX": 1002, "PERSUASION_SUGGESTION_01": 501,
              "PERSUATION_SUCCESS_01": 502, "PERSUATION_FAIL_01": 503},
             {"PRODUCT_INDEX": 77, "RELATION_CHARACTER_INDEX": 0, "PERSUASION_SUGGESTION_01": 601,
              "PERSUATION_SUCCESS_01": 602, "PERSUATION_FAIL_01": 603}])");
    Rows(VORN::TableManager::questPlayTalkTable(),
         R"([{"TALK_GROUP_INDEX": 501, "TALK_STEP": 1}, {"TALK_GROUP_INDEX": 502, "TALK_STEP": 1},
             {"TALK_GROUP_INDEX": 503, "TALK_STEP": 1}, {"TALK_GROUP_INDEX": 601, "TALK_STEP": 1},
             {"TALK_GROUP_INDEX": 602, "TALK_STEP": 1}, {"TALK_GROUP_INDEX": 603, "TALK_STEP": 1}])");
  }
  // The order is hero view, fade, persuasion, close view, and the one at 11 is the view in use.
  // {11, 0, 0, 0} thus means that the hero on offer is shown, and four zeros that the room has no
  // view.
  std::vector<int> Priorities() const {
    return {map->CharacterCamera()->priority(), map->FadeCamera()->priority(), map->PersuadeCamera()->priority(),
            map->PersuadeZoomIn()->priority()};
  }
  bool Shown(std::string_view window) { return scoutWindows->IsShow(window); }
  // The hero on offer in view and the hero screen open.
  void ShowOffer() {
    // The answer has to come first: the hero screen opens only after the pawn has arrived, so
    // waiting without it would run into the limit.
    scoutPawns->Answer();
    ASSERT_TRUE(TickUntil([this] { return Shown("UIPanel_SemiGachaHero"); }, 30));
  }
  // The buy action: the friend popup, the relation hero chosen, the reply.
  void Reply(bool won, int64_t relation) {
    map->SetupRelationData(VORN::eNetPriceFixBuyType::PERSUASION_TICKET, map->Shop(), kOffer, 3,
                           [this](bool on) { buttons.push_back(on); });
    Tick(2);
    // The popup's fifth argument starts the persuasion and its sixth tells which friend was
    // picked. Both are taken from the recorded opening and called in the order a player would
    // cause. A relation of 0 means no friend.
    auto choose = scoutWindows->Arg<std::function<void(int64_t)>>("UIPopup_SemiGachaFriend", 5);
    auto start = scoutWindows->Arg<std::function<void(bool, int64_t)>>("UIPopup_SemiGachaFriend", 4);
    ASSERT_TRUE(choose && start);
    choose(relation);
    start(won, relation);
  }
  // Through the bring-in to the suggestion talk.
  void ToSuggestionTalk() {
    // Two frames let the room ask for its speaker, since an answer to an empty queue does nothing
    // and the talk would then never open.
    Tick(2);
    scoutPawns->Answer();
    ASSERT_TRUE(TickUntil([this] { return Shown("UIPanel_QuestTalkBox"); }, 300));
  }
  // Action 3 carries the talk on and action 4 skips it. The result belongs to the talk opened
  // last, so it has to be fetched again after each new talk.
  std::function<void()> TalkAction(size_t n) {
    return scoutWindows->Arg<std::function<void()>>("UIPanel_QuestTalkBox", n);
  }
  int64_t TalkGroup() {
    auto row = scoutWindows->Arg<std::shared_ptr<VORN::tbl::cQuestPlayTalkTable_Record>>("UIPanel_QuestTalkBox", 1);
    return row ? row->TALK_GROUP_INDEX : 0;
  }

  std::shared_ptr<ScoutWindows> scoutWindows = std::make_shared<ScoutWindows>();
  std::shared_ptr<ScoutPawns> scoutPawns = std::make_shared<ScoutPawns>();
  std::shared_ptr<ScoutCanvas> canvas = std::make_shared<ScoutCanvas>();
  VORN::WorldManager* wm = nullptr;
  MAP_BarrackHall_02* map = nullptr;
  int heroScreenActions = 0;
  std::vector<bool> buttons;
};

TEST_F(ScoutRoom, TheSetUpShowsTheHeroOnOfferFirstAndAHeroChangeDuringARentIsIgnored) {
  EXPECT_EQ(scoutPawns->rented, (std::vector<int64_t>{kOffer}));
  EXPECT_FALSE(scoutWindows->Exists("UIPanel_SemiGachaHero")) << "not before the hero is there";
  map->SetGachaCharacter(kFriend);  // the first rent has not answered
  // The change is dropped, not queued: no second rent is made, and the hero that arrives below is
  // still the first one.
  EXPECT_EQ(scoutPawns->rented.size(), 1u);
  ShowOffer();
  VORN::PlayerPawn* offer = map->PersuadedPawn();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(map->GetPersuadedPawnTableIndex(), kOffer);
  EXPECT_EQ(offer->transform()->parent(), map->GachaCharacterPos());
  // The pool hands its model lifted off its feet: it stands on the anchor.
  EXPECT_FLOAT_EQ(offer->Model()->transform()->localPosition().y, 0.0f);
  EXPECT_EQ(Priorities(), (std::vector<int>{11, 0, 0, 0}));
  EXPECT_EQ(scoutWindows->Arg<int64_t>("UIPanel_SemiGachaHero", 1), kOffer);
  auto action = scoutWindows->Arg<std::function<void()>>("UIPanel_SemiGachaHero", 2);
  ASSERT_TRUE(action);
  action();
  EXPECT_EQ(heroScreenActions, 1) << "the world manager's action reaches the hero screen";
  // Another hero: the shown one goes back to the pool first.
  map->SetGachaCharacter(kFriend);
  EXPECT_EQ(scoutPawns->gaveBack, (std::vector<int64_t>{kOffer}));
  scoutPawns->Answer();
  // No tick is needed after the answer, because the room takes the pawn over inside the rent's
  // callback.
  EXPECT_EQ(map->GetPersuadedPawnTableIndex(), kFriend);
  // Closing without re-activation keeps the field's look off; both heroes go.
  map->CloseMap(false, true);
  EXPECT_FALSE(map->IsShown());
  EXPECT_EQ(map->PersuadedPawn(), nullptr);
  EXPECT_FALSE(Shown("UIPanel_SemiGachaHero"));
  EXPECT_EQ(Priorities(), (std::vector<int>{0, 0, 0, 0}));
}

// Won and lost run the same talks with their own outcome, answer and end.
TEST_F(ScoutRoom, APersuasionWonOrLostPlaysItsOutcomeTalkAnswerAndEnding) {
  using A = VORN::eCharacterAnimation;
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    canvas->calls.clear();
    // The lost pass goes on in the room as the won pass left it. ShowOffer is called only when no
    // hero is in view, as it does no more than answer a waiting rent.
    if (!map->PersuadedPawn()) ShowOffer();
    VORN::PlayerPawn* offer = map->PersuadedPawn();
    ASSERT_NE(offer, nullptr);
    Reply(won, kFriend);
    // One frame is enough to reach the fade view, and the room stays there because the friend's
    // rent has no answer yet.
    Tick();
    EXPECT_TRUE(dm->IsScouting);
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 11, 0, 0})) << "the fade view while the friend comes";
    ASSERT_EQ(scoutPawns->pending.size(), 1u);
    EXPECT_EQ(scoutPawns->pending.front().costumeIndex, 21002) << "the friend in its clothes";
    ToSuggestionTalk();
    ASSERT_NE(map->MyPawn(), nullptr);
    EXPECT_EQ(map->MyPawn()->transform()->parent(), map->MyLeaderPos());
    EXPECT_EQ(offer->transform()->parent(), map->PersuadePositionAnchor());
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 0, 11, 0}));
    EXPECT_EQ(scoutWindows->Arg<VORN::eTalkType>("UIPanel_QuestTalkBox", 0), VORN::eTalkType::PERSUADE);
    EXPECT_EQ(TalkGroup(), 501) << "the friend's own suggestion";
    EXPECT_EQ(scoutWindows->Arg<VORN::PlayerPawn*>("UIPanel_QuestTalkBox", 2), map->MyPawn());
    EXPECT_EQ(scoutWindows->args.count("UIPanel_CutSceneSkip"), 1u);
    EXPECT_FALSE(Shown("UIPanel_CutSceneSkip")) << "closed once the talk is up";

    auto followUp = TalkAction(3);
    ASSERT_TRUE(followUp);
    followUp();
    // The follow-up opens the outcome talk within the call, so its group can be read at once: 502
    // when won, 503 when lost.
    EXPECT_EQ(TalkGroup(), won ? 502 : 503);
    EXPECT_FALSE(map->MyPawn()->gameObject()->activeSelf()) << "the friend steps out of the close view";
    EXPECT_EQ(Priorities(), (std::vector<int>{0, 0, 0, 11}));
    // The close view stands at the head's height (counted from 1000 below).
    const float h = offer->Model()->transform()->Find("Bip001 Head")->position().y + 1000.0f;
    EXPECT_NEAR(map->PersuadeZoomIn()->transform()->localPosition().y, h, 1e-3f);
    EXPECT_NEAR(map->PersuadeZoomIn()->transform()->localPosition().z, -3.0f, 1e-5f);
    Tick(150);
    EXPECT_EQ(offer->CurAnimationType(), won ? A::YES : A::NO);

    // This action comes from the outcome talk, which replaced the suggestion talk's arguments. The
    // one fetched earlier would start the outcome again.
    auto ending = TalkAction(3);
    ASSERT_TRUE(ending);
    ending();
    Tick(200);
    // A won persuasion ends through the cut scene, which hides the canvas, shows it again and ends
    // the scouting. A lost one plays none and returns straight to the hero view.
    if (won) {
      EXPECT_EQ(canvas->calls, (std::vector<std::string>{"hide", "show"}));
      EXPECT_FALSE(dm->IsScouting) << "the cut scene's end";
      EXPECT_FALSE(Shown("UIPanel_QuestTalkBox"));
    } else {
      EXPECT_TRUE(canvas->calls.empty());
      EXPECT_FALSE(Shown("UIPanel_QuestTalkBox"));
      EXPECT_EQ(Priorities(), (std::vector<int>{11, 0, 0, 0}));
      EXPECT_EQ(offer->transform()->parent(), map->GachaCharacterPos()) << "back on its anchor";
    }
    EXPECT_TRUE(buttons.empty()) << "the popup's own replies handle the buttons";
  }
}

TEST_F(ScoutRoom, ASkipDuringTheOutcomeTalkAnswersOnceAndASkipEarlierEndsAtOnce) {
  using A = VORN::eCharacterAnimation;
  ShowOffer();
  VORN::PlayerPawn* offer = map->PersuadedPawn();
  Reply(false, kFriend);
  ToSuggestionTalk();
  TalkAction(3)();  // the outcome talk begins
  // The skip is fetched only after the outcome talk has opened; the suggestion talk's own skip is
  // the case tried further down.
  auto skip = TalkAction(4);
  ASSERT_TRUE(skip);
  skip();
  EXPECT_EQ(offer->CurAnimationType(), A::NO) << "the answer at once";
  // Setting the pawn back to idle makes a repeated answer visible: a second NO would replace IDLE
  // during the 200 frames that follow.
  offer->PlayAnimation(A::IDLE, 0, 0, true);
  Tick(200);
  EXPECT_EQ(offer->CurAnimationType(), A::IDLE) << "the answer step does not play it a second time";
  EXPECT_EQ(Priorities(), (std::vector<int>{11, 0, 0, 0}));
  EXPECT_FALSE(Shown("UIPanel_QuestTalkBox"));

  // A new reply: the leader speaks when no friend is chosen, with the
  // product's general record; a skip in the suggestion talk ends it there.
  Reply(true, 0);
  Tick(2);
  ASSERT_EQ(scoutPawns->pending.size(), 1u);
  EXPECT_EQ(scoutPawns->pending.front().tableIndex, kLeader);
  ToSuggestionTalk();
  EXPECT_EQ(TalkGroup(), 601);
  TalkAction(4)();
  EXPECT_EQ(offer->CurAnimationType(), A::YES);
  Tick(200);
  // The list was not cleared in between, so this also shows that the lost persuasion before it
  // played no cut scene.
  EXPECT_EQ(canvas->calls, (std::vector<std::string>{"hide", "show"}));
}

// What cannot go on ends the persuasion: logged, its windows closed, the
// hero on offer back in view and the hero screen's buttons given back.
TEST_F(ScoutRoom, APersuasionWithoutItsRecordTalkOrFriendEndsWithTheHeroScreenRestored) {
  struct Case {
    const char* name;
    // This runs two frames after the reply, while the friend's rent still waits. Emptying a table
    // that late works because the room reads the record and the talk only afterwards.
    std::function<void(ScoutRoom&)> breakIt;
    bool rentFails;
  };
  const Case cases[] = {
      {"no persuasion record", [](ScoutRoom& t) { t.Rows(VORN::TableManager::persuasionTable(), "[]"); }, false},
      {"no suggestion talk", [](ScoutRoom& t) { t.Rows(VORN::TableManager::questPlayTalkTable(), "[]"); }, false},
      {"the friend's rent fails", [](ScoutRoom&) {}, true},
      {"the friend never comes", [](ScoutRoom& t) { t.scoutPawns->pending.clear(); }, false},
  };
  ShowOffer();
  VORN::PlayerPawn* offer = map->PersuadedPawn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buttons.clear();
    VORN::MyDebug::ResetForTests();
    Reply(true, kFriend);
    Tick(2);
    c.breakIt(*this);
    // In the last case the queue is already empty, so the room's callback is never called and only
    // its timeout can end the persuasion. In the third the callback comes, but with null.
    if (!scoutPawns->pending.empty()) scoutPawns->Answer(!c.rentFails);
    Tick(250);
    // Exactly one `true` is expected: the buttons are given back once, not again by a later step
    // of the same ending.
    EXPECT_EQ(buttons, (std::vector<bool>{true}));
    EXPECT_FALSE(dm->IsScouting);
    EXPECT_FALSE(Shown("UIPanel_QuestTalkBox"));
    EXPECT_FALSE(Shown("UIPanel_CutSceneSkip"));
    EXPECT_EQ(map->MyPawn(), nullptr);
    EXPECT_EQ(Priorities(), (std::vector<int>{11, 0, 0, 0}));
    EXPECT_EQ(offer->transform()->parent(), map->GachaCharacterPos());
    EXPECT_FALSE(map->IsPersuading());
    // All the cases share one room and one hero on offer, so the tables must be whole again before
    // the next reply.
    SetUpTables();
  }
}

}  // namespace
