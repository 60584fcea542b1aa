// The state root: its instance and reset, the currencies with their
// listeners and gain events, the identity token, the developer switches and
// the tutorial progress with its save.
#include <algorithm>
#include <limits>

#include "StateTestSupport.h"
#include "framework/MyDebug.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/ChatRecords_generated.h"
#include "shell/GameServices.h"
#include "net/tcp/NetworkManager.h"
#include "shell/events/EventRecords.h"
#include "state/NonItems.h"
#include "state/cInventoryData.h"
#include "state/cOtherPawnData.h"

using namespace VORN;
using namespace statetest;
using C = eNetCurrencyType;

namespace {

class Root : public StateTest {};

// Shutdown clears the currency registrations but leaves the object in place, so code that runs
// late in the teardown can still call inst().
TEST_F(Root, TheInstanceOutlivesShutdownButNoneIsMadeAfterIt) {
  DataManager* first = DataManager::inst();
  EXPECT_EQ(first, dm);
  dm->Shutdown();
  // Compared with the pointer taken before Shutdown, so an inst() that built a replacement would
  // fail here.
  EXPECT_EQ(DataManager::inst(), first);
  EXPECT_FALSE(dm->HasCurrencyListenerEntry(C::VIS));
}

// State is filled on both sides of the reset's dividing line, then one InitializeData call has to
// clear the session part and leave the account part alone. A new member of the state root belongs
// to one of the two groups of checks below.
TEST_F(Root, TheResetRenewsSlotsAndRegistriesAndKeepsTheAccount) {
  auto hero = cCharacterData::Make(5, 1, 100);
  dm->HaveCharacterDatas().Add(5, hero);
  dm->SetFamilyUid(77);
  dm->SetUserPawnData(0, std::make_shared<cUserPawnData>(5, 1000, 100, 10));
  // const auto copies the slot's pointer instead of binding to the array element, so the
  // comparison after the reset is with the old object and not with whatever the slot holds by
  // then.
  const auto oldSlot = dm->UserPawnDatas()[0];
  dm->UpdateCurrency(C::SILVER, 40);
  dm->TutorialState().On(3);
  // Auto hunting and the random-box flag are set to the opposite of what the reset must leave
  // (true before false, false before true). Otherwise their checks would pass without any reset.
  dm->UserAutoHunting().SetValue(true);
  dm->AbleUseRandomBox = false;
  dm->inventoryData().GetNonInvenItem(900)->Apply(900, 4, 0);
  dm->ChatTypeLog()[eChatType::WORLD].push_back(sChatPrintInfo{});
  dm->BlockUsers().Set(9, std::string("Rook"));
  dm->ChatUserData()[9] = "Rook";
  dm->SetPrintChatType(eChatType::WHISPER);
  dm->SetInputChatType(eNetChatType::GUILD);
  dm->SetChatTypeFlag(eChatType::WORLD);

  dm->InitializeData();

  for (const auto& slot : dm->UserPawnDatas()) {
    // ASSERT and not EXPECT, because the next line dereferences the slot: the reset has to leave
    // empty objects in the slots, not null pointers.
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsCharacterEmpty());
  }
  EXPECT_NE(dm->UserPawnDatas()[0], oldSlot);
  EXPECT_EQ(dm->PawnRegistryCount(), 0u);
  EXPECT_FALSE(dm->UserAutoHunting().Value());
  EXPECT_TRUE(dm->AbleUseRandomBox);
  EXPECT_EQ(dm->GetItemTotalCount(900), 0);
  EXPECT_EQ(world.clearedAutoMove, 1);
  // Kept: the owned heroes, the family, the amounts, the tutorial bits.
  EXPECT_EQ(dm->GetHaveCharacterData(5), hero);
  EXPECT_EQ(dm->FamilyUid(), 77u);
  EXPECT_EQ(dm->GetCurrencyCount(C::SILVER), 40);
  // The bit was set by its raw number 3 through TutorialState() and is read back here through the
  // enum, so both ways must address the same flag.
  EXPECT_TRUE(dm->IsTutorialState(static_cast<Types::eTutorialSaveType>(3)));
  // The chat of the last login goes; the player's chat selections stay.
  EXPECT_TRUE(dm->ChatTypeLog().empty());
  EXPECT_EQ(dm->BlockUsers().Count(), 0);
  EXPECT_TRUE(dm->ChatUserData().empty());
  EXPECT_EQ(dm->PrintChatType(), eChatType::WHISPER);
  EXPECT_EQ(dm->InputChatType(), eNetChatType::GUILD);
  EXPECT_EQ(dm->ChatTypeFlag(), eChatType::WORLD);
}

// One log collects listener calls and bus events together, because the order between them is what
// is tested: part, total, part again, then the two gain events.
TEST_F(Root, ASplitCurrencyUpdatesItsTotalThenRaisesItsGains) {
  std::vector<std::string> log;
  dm->AddCurrencyListener(C::VIS_FREE, [&](int64_t v) { log.push_back("VIS_FREE " + std::to_string(v)); });
  dm->AddCurrencyListener(C::VIS, [&](int64_t v) { log.push_back("VIS " + std::to_string(v)); });
  subs.push_back(EventManager::OnEventAsObservable<cAcquireItemEvent>(eEventType::INVENTORY_ITEM_ACQUIRE)
                     .Subscribe([&](const std::shared_ptr<cAcquireItemEvent>& e) {
                       log.push_back("143 " + std::to_string(e->idx) + " " + std::to_string(e->stackCount));
                     }));
  subs.push_back(EventManager::OnEventAsObservable<cCommonSavingModeEvent>(eEventType::COMMON_SAVINGMODE_EVENT)
                     .Subscribe([&](const std::shared_ptr<cCommonSavingModeEvent>& e) {
                       log.push_back("18 " + std::to_string(static_cast<int>(e->_savingModeEventType)) + " " +
                                     std::to_string(e->_value));
                     }));
  dm->SetCurrencyCount(C::VIS_CHARGED, 30);
  dm->SetCurrencyCount(C::VIS_FREE, 100);
  // Drops the lines written while the starting balances 30 and 100 were set, so the expected list
  // holds what the one update below causes.
  log.clear();

  dm->UpdateCurrency(C::VIS_FREE, 150);
  EXPECT_EQ(dm->GetCurrencyCount(C::VIS), 180);
  // Traced: free goes from 100 to 150 and its listener runs, the total becomes 30 + 150 = 180,
  // then the explicit call runs the free listener again. Both events carry the gain of 50 and not
  // the new balance.
  const std::vector<std::string> expected = {"VIS_FREE 150", "VIS 180", "VIS_FREE 150", "143 102 50", "18 5 50"};
  EXPECT_EQ(log, expected);

  log.clear();
  dm->UpdateCurrency(C::VIS_FREE, 150);  // unchanged: the listener once, no event
  // The stored value does not change, so neither the change notice nor the total's listener runs;
  // the one line left comes from the explicit call.
  EXPECT_EQ(log, std::vector<std::string>{"VIS_FREE 150"});
  log.clear();
  dm->UpdateCurrency(C::VIS_FREE, 120);  // lower: no event
  // rfind with position 0 is a prefix test, so this counts gain events and ignores the listener
  // lines, which a lower balance still produces.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("143", 0) == 0; }), 0);
  EXPECT_EQ(dm->GetCurrencyCount(C::VIS), 150);
}

// Each part is raised to zero before the two are added, and the sum stops at the largest int64_t.
// With -5 and 10 the total is 10; adding first would give 5.
TEST_F(Root, ABalanceTotalSaturatesAndANegativeBalanceIsShownAsZero) {
  struct Case {
    // charged and free are the amounts handed in; charged2, free2 and total are the three balances
    // read back.
    const char* what;
    int64_t charged, free, charged2, free2, total;
  };
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const Case cases[] = {
      {"INT64_MAX charged beside 1 free", kMax, 1, kMax, 1, kMax},
      {"a negative charged balance", -5, 10, 0, 10, 10},
      {"both negative", -5, -9, 0, 0, 0},
      {"an ordinary purse", 30, 100, 30, 100, 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both parts are overwritten in each case, so nothing carries over. The order still matters
    // for the both-negative case: it follows a free balance of 10, so a negative amount that was
    // ignored instead of shown as zero would leave 10 behind.
    dm->UpdateCurrency(C::VIS_CHARGED, c.charged, C::VIS_FREE, c.free);
    EXPECT_EQ(dm->GetCurrencyCount(C::VIS_CHARGED), c.charged2);
    EXPECT_EQ(dm->GetCurrencyCount(C::VIS_FREE), c.free2);
    EXPECT_EQ(dm->GetCurrencyCount(C::VIS), c.total);
  }
}

TEST_F(Root, AnAddedAmountKeepsTheBalanceBetweenZeroAndTheLargest) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // The lowest spend is listed because negating the smallest int64_t overflows, so a bounds check
  // written with -added would break on it. The two gains stand on either side of the limit: one
  // passes it by 4, the other lands exactly on it.
  const struct {
    const char* what;
    int64_t held, added, shown;
  } cases[] = {
      {"a spend within the balance", 100, -30, 70},
      {"a spend over the balance", 10, -30, 0},
      {"the lowest spend", 10, kMin, 0},
      {"a gain over the largest", kMax - 1, 5, kMax},
      {"a gain to the largest", kMax - 5, 5, kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dm->SetCurrencyCount(C::VIS_FREE, c.held);
    dm->AddCurrencyCount(C::VIS_FREE, c.added);
    EXPECT_EQ(dm->GetCurrencyCount(C::VIS_FREE), c.shown);
  }
}

TEST_F(Root, CurrencyQuestionsFollowTheirRules) {
  // Starts at -1 so that the 0 expected after the CASH question proves the out parameter is
  // written even when nothing is lacking.
  int64_t shortfall = -1;
  EXPECT_FALSE(dm->IsLackCurrency(C::CASH, 1000, shortfall));
  EXPECT_EQ(shortfall, 0);
  dm->SetCurrencyCount(C::FESO_FREE, 5);
  dm->SetCurrencyCount(C::FESO_CHARGED, 7);
  // The int64_t argument selects the overload that takes an item index instead of a currency type;
  // 5 free and 7 charged make 12.
  EXPECT_EQ(dm->GetCurrencyCount(int64_t{13}), 12);  // the FESO total by its item index
  EXPECT_TRUE(dm->IsLackCurrency(C::FESO, 20, shortfall));
  // The shortfall is the price minus the balance and keeps its sign: 20 - 12 = 8 is missing, while
  // 2 - 12 = -10 is a surplus of 10. Callers must go by the returned bool, not by a non-zero
  // shortfall.
  EXPECT_EQ(shortfall, 8);
  EXPECT_FALSE(dm->IsLackCurrency(C::FESO, 2, shortfall));
  EXPECT_EQ(shortfall, -10);
  dm->SetCurrencyCount(C::NONE, 9);
  EXPECT_EQ(dm->GetCurrencyCount(C::NONE), 0);
  EXPECT_EQ(dm->GetCurrencyCount(int64_t{4242}), 0);  // no currency: the bag count
  // A listener that removes itself while it runs does not disturb the others.
  int handle = 0, calls = 0;
  // handle is captured by reference because the lambda exists before AddCurrencyListener has
  // returned the value it needs.
  handle = dm->AddCurrencyListener(C::SILVER, [&](int64_t) { dm->RemoveCurrencyListener(C::SILVER, handle); });
  dm->AddCurrencyListener(C::SILVER, [&](int64_t) { ++calls; });
  dm->UpdateCurrency(C::SILVER, 3);
  dm->UpdateCurrency(C::SILVER, 4);
  // Two updates with two runs each make 4. A removal that made the pass skip the next listener
  // would give 3.
  EXPECT_EQ(calls, 4);
}

TEST_F(Root, CurrencyListenersLeaveByHandleAndAPassSeesOnlyThoseStillThere) {
  std::vector<std::string> log;
  std::vector<int32_t> handles;
  for (int i = 0; i < 5; ++i) {
    // i is captured by value so each listener logs its own number; registering alone runs nothing,
    // as the log checked below shows.
    handles.push_back(dm->AddCurrencyListener(C::SILVER, [&log, i](int64_t) { log.push_back(std::to_string(i)); }));
  }
  dm->RemoveCurrencyListener(C::SILVER, handles[2]);
  dm->RemoveCurrencyListener(C::SILVER, handles[2]);  // twice: nothing more leaves
  // A handle that was not given out is ignored in the same way as one already removed.
  dm->RemoveCurrencyListener(C::SILVER, 999999);
  dm->UpdateCurrency(C::SILVER, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "3", "4", "0", "1", "3", "4"}))
      << "the update runs the listeners twice: the value's change and the explicit call";
  // During a pass one listener removes a later one, which does not run, and
  // adds one, which waits for the next pass.
  bool once = true;
  int32_t later = 0;
  dm->AddCurrencyListener(C::SILVER, [&](int64_t) {
    // The update makes two passes, so without this guard the second pass would add another "new"
    // listener.
    if (!once) return;
    once = false;
    dm->RemoveCurrencyListener(C::SILVER, later);
    dm->AddCurrencyListener(C::SILVER, [&log](int64_t) { log.push_back("new"); });
  });
  later = dm->AddCurrencyListener(C::SILVER, [&log](int64_t) { log.push_back("later"); });
  log.clear();
  dm->UpdateCurrency(C::SILVER, 2);
  // The first pass logs 0, 1, 3, 4, then removes "later" and adds "new". The second pass of the
  // same update logs the four again and reaches "new" at its end.
  EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "3", "4", "0", "1", "3", "4", "new"}));
}

TEST_F(Root, TheIdentityTokenPersistsAndNeverReachesTheLog) {
  engine::LogCapture capture;
  MyDebug::SetVisible(true);
  dm->SetIdToken(std::string("token-5f1e"));
  dm->SetAuthKey(std::string("auth-77aa"));
  dm->SetConnectKey(0xC0FFEE);
  dm->InitLoginInfo();
  // The token is read back after InitLoginInfo, which drops the authentication key but restores
  // the identity token; a token cleared with nullopt must stay cleared in the same way.
  EXPECT_EQ(dm->IdToken(), std::optional<std::string>("token-5f1e"));
  EXPECT_FALSE(dm->AuthKey().has_value());
  dm->SetIdToken(std::nullopt);
  dm->InitLoginInfo();
  EXPECT_FALSE(dm->IdToken().has_value());
  dm->InitializeData();
  for (const auto& e : capture.entries()) {
    EXPECT_EQ(e.message.find("token-5f1e"), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find("auth-77aa"), std::string::npos) << e.message;
    // The connect key is searched for in its decimal form, 12648430, the way a number streamed
    // into a log line would look.
    EXPECT_EQ(e.message.find(std::to_string(0xC0FFEE)), std::string::npos) << e.message;
  }
  // Without at least one captured line the searches above would prove nothing, which is also why
  // logging was made visible first.
  EXPECT_GT(capture.entries().size(), 0u);
  MyDebug::SetVisible(false);
}

TEST_F(Root, DeveloperSwitchesActOnlyInDeveloperBuilds) {
  dm->SetIsAllOpenContents(true);
  // The build constant is part of the expectation, so the same test holds in both kinds of build:
  // the setter takes effect in one and does nothing in the other.
  EXPECT_EQ(dm->IsAllOpenContents(), static_cast<bool>(VORN_DEVELOPER_BUILD));
  // An empty test-account list answers false and is not asked again.
  dm->SetAccountId(std::string("dev-1"));
  EXPECT_FALSE(dm->isUseCustomDebugUI());
  const auto doc = SystemSettingDocument::Parse(R"({"TestAccountIDs":["dev-1"]})");
  if (doc) SystemSettingDocument::SetInst(doc);
  EXPECT_FALSE(dm->isUseCustomDebugUI());
  EXPECT_EQ(dm->languageType(), eLanguageType::ID_ID);
  dm->SetLanguageType(eLanguageType::KO_KR);
  // With a fixed language the setter leaves ID_ID in place, so the expected value again depends on
  // the build constant.
  EXPECT_EQ(dm->languageType(), VORN_FIXED_LANGUAGE ? eLanguageType::ID_ID : eLanguageType::KO_KR);
}

TEST_F(Root, AFailedTutorialSaveIsSentAgainAtTheNextChangeOrLogin) {
  std::vector<std::vector<int32_t>> sent;
  std::function<void(eNetResultType)> pending;
  // The sender keeps the completion instead of calling it, so the test decides when a save is
  // answered and with which result. Each new save replaces the pending one.
  dm->SetTutorialSaveSender([&](std::vector<int32_t> words, std::function<void(eNetResultType)> done) {
    sent.push_back(std::move(words));
    pending = std::move(done);
  });
  // Saves go once the family's record is in.
  VORN::NetPacket::C2WB::sNetRecv_TutorialListT record;
  // Two 32-bit words hold the flags 0 to 63.
  record.Data = {0, 0};
  dm->RecvHttp_TutorialList(record);
  using T = Types::eTutorialSaveType;
  dm->SetTutorialState(static_cast<T>(33), true);
  ASSERT_EQ(sent.size(), 1u);
  // Flag 33 lies in word 33 / 32 = 1 at bit 33 % 32 = 1, hence the value 2 in the second word. The
  // whole set is sent, not the changed flag alone.
  EXPECT_EQ(sent[0], (std::vector<int32_t>{0, 2}));
  dm->SetTutorialState(static_cast<T>(33), true);  // unchanged: nothing sent
  EXPECT_EQ(sent.size(), 1u);
  pending(eNetResultType::FAIL);
  EXPECT_TRUE(dm->IsTutorialStateDirty());
  // The next login: the data reset, then the server's record, which still
  // lacks the step, so the step goes over it.
  dm->InitializeData();
  // The reset sends nothing by itself; the unsaved step waits until the server's record can be
  // compared with it.
  EXPECT_EQ(sent.size(), 1u);
  dm->RecvHttp_TutorialList(record);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], (std::vector<int32_t>{0, 2}));
  pending(eNetResultType::SUCCESS);
  EXPECT_FALSE(dm->IsTutorialStateDirty());
  // A login whose record holds the step sends nothing.
  dm->InitializeData();
  record.Data = {0, 2};
  dm->RecvHttp_TutorialList(record);
  EXPECT_EQ(sent.size(), 2u);
  // Flag 64 would need a third word: it reads as unset, and setting it neither grows the set nor
  // causes a save.
  EXPECT_FALSE(dm->IsTutorialState(static_cast<T>(64)));
  dm->SetTutorialState(static_cast<T>(64), true);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(Root, AnEmptyIntroductionReadsTheDefaultText) {
  EXPECT_EQ(dm->FamilyIntroduce(), "UI_FAMILY_SELF_INTRODUCTION");
}

TEST_F(Root, TheLowerLayersAskTheStateThroughTheirServices) {
  dm->SetFamilyUid(91);
  dm->TutorialState().On(4);
  EXPECT_EQ(EventManager::Services().FamilyUid(), 91u);
  EXPECT_TRUE(TableManager::Services().IsTutorialState(static_cast<Types::eTutorialSaveType>(4)));
  EXPECT_EQ(NetworkManager::inst().dataManager(), nullptr);  // the main object hands it over
}

// Appearances held back before the field is ready are matched to a later
// disappearance by the pawn id the state reads from its data.
TEST_F(Root, AHeldAppearanceOfAPawnThatLeftIsNeverShown) {
  std::vector<int32_t> shown;
  subs.push_back(EventManager::OnEventAsObservable<cOtherCharacterAppearEvent>(eEventType::OTHER_CHARACTER_APPEAR)
                     .Subscribe([&](const std::shared_ptr<cOtherCharacterAppearEvent>& e) {
                       shown.push_back(e->_otherPawnData->PawnId());
                     }));
  auto gone = std::make_shared<cOtherPawnData>();
  // The second argument is the pawn id, as the 8 that arrives at the end shows. It differs from
  // the first argument, so matching the disappearance of 7 by the wrong number would be noticed.
  gone->ApplyDummyData(1, 7, 100, 1, 10, 10, 0, {});
  auto stays = std::make_shared<cOtherPawnData>();
  stays->ApplyDummyData(2, 8, 100, 1, 10, 10, 0, {});
  bus->SetIsAppearEventObservable(false);
  bus->OnOtherCharacterAppearEvent(gone, nullptr, false);
  bus->OnOtherCharacterAppearEvent(stays, nullptr, false);
  bus->OnOtherCharacterDisappearEvent(7, nullptr);
  EXPECT_EQ(bus->HeldBackCount(), 1u);
  bus->SetIsAppearEventObservable(true);
  // Several ticks run before the check, so appearances handed out over more than one frame are all
  // in, and a repeated one would show as well.
  for (int i = 0; i < 3; ++i) engine::Engine::Tick(1.0f / 30);
  EXPECT_EQ(shown, std::vector<int32_t>{8});
}

TEST_F(Root, TheMainObjectReachesTheStateThroughItsClientStateService) {
  const auto service = MakeClientStateService();
  service->SetAppServiceType(Arvelin::eAppServiceType::QA);
  EXPECT_EQ(dm->AppServiceType, Arvelin::eAppServiceType::QA);
  // The options must be stored before ApplyStartSceneOptions, which reads them from the
  // configuration; the mute flags come through as the raw stored set.
  ConfigManager::SetInt(eConfigCategoryType::OPTION, eConfigKeyType::OPTION_SOUND, 6);
  ConfigManager::SetInt(eConfigCategoryType::OPTION, eConfigKeyType::OPTION_SLD_SOUND_BGM, 40);
  service->ApplyStartSceneOptions();
  EXPECT_EQ(service->SoundMuteFlags(), 6);
  EXPECT_EQ(service->BgmSliderValue(), 40);
  dm->SetIsRecvBarrackInfo(true);
  service->InitializeData();
  EXPECT_FALSE(service->isRecvBarrackInfo());
  service->OnDestroy();
  // Destroying the main object through the service leaves the state's instance alive, matching
  // what Shutdown does in the first test.
  EXPECT_EQ(DataManager::inst(), dm);
}

}  // namespace
