// Delivery order, re-entrant raises, reused and fresh records, cleared
// references, and the fields a raise leaves as they were.
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "tests/support/Fixtures.h"
#include "engine/GameObject.h"

namespace shelltest {
namespace {

using VORN::EventManager;
using VORN::eEventType;

using EventDeliveryTest = EventBusTest;

// The subscriber to COMMON_RADAR_AUTO is placed between the two others and would add a 9 if types
// were mixed up. Record addresses are kept as well, to show that both subscribers get the
// manager's own record and not copies.
TEST_F(EventDeliveryTest, SubscribersOfOneTypeGetTheSameRecordInSubscriptionOrder) {
  std::vector<std::pair<int, const void*>> seen;
  On(eEventType::COMMON_RADAR_HIT, [&](auto& r) { seen.push_back({1, r.get()}); });
  On(eEventType::COMMON_RADAR_AUTO, [&](auto& r) { seen.push_back({9, r.get()}); });
  On(eEventType::COMMON_RADAR_HIT, [&](auto& r) { seen.push_back({2, r.get()}); });
  bus->OnCommonRadarHit(42);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, 1);
  EXPECT_EQ(seen[1].first, 2);
  EXPECT_EQ(seen[0].second, seen[1].second);
  EXPECT_EQ(seen[0].second, bus->_commonRadarHit.get());
  EXPECT_EQ(bus->_commonRadarHit->_pawnId, 42);
}

TEST_F(EventDeliveryTest, NoReplayForLateSubscribers) {
  bus->OnCommonRadarHit(1);  // nobody listens: only the record is filled
  EXPECT_EQ(bus->_commonRadarHit->_pawnId, 1);
  int got = 0;
  // The record still holds the earlier raise at this point, but subscribing does not hand it over.
  // Code that needs the current state has to read it from the record itself.
  On(eEventType::COMMON_RADAR_HIT, [&](auto&) { ++got; });
  EXPECT_EQ(got, 0);
  bus->OnCommonRadarHit(2);
  EXPECT_EQ(got, 1);
}

TEST_F(EventDeliveryTest, DisposedSubscriptionsGetNothing) {
  int got = 0;
  // This subscription is held in a local rather than in the fixture's list because the test ends
  // it by hand between two raises.
  auto d = EventManager::OnEventAsObservable(eEventType::SKILL_DISAPPEAR).Subscribe([&](auto&) { ++got; });
  bus->OnSkillDisappearEvent(1);
  d.Dispose();
  bus->OnSkillDisappearEvent(2);
  EXPECT_EQ(got, 1);
}

// A raise made inside a handler runs to its end before the outer one goes on, and both write to
// the same record. A handler must therefore read what it needs before it raises the same event
// again.
TEST_F(EventDeliveryTest, NestedRaiseIsDeliveredFirstAndOverwritesTheReusedRecord) {
  std::vector<std::string> order;
  bool nested = false;
  On<VORN::cOtherCharacterMoveEvent>(eEventType::OTHER_CHARACTER_MOVE, [&](auto& r) {
    // The id is noted before the nested raise. Read after it, the record would show 2 even in the
    // outer delivery.
    order.push_back("A" + std::to_string(r->_pawnId));
    if (!nested) {
      // Set before raising, since the nested raise calls this same handler again; set afterwards,
      // the handler would recurse without end.
      nested = true;
      bus->OnOtherCharacterMoveEvent(2, engine::Vector3(2, 0, 0), 20.0f, 3.0f, nullptr);
    }
  });
  On<VORN::cOtherCharacterMoveEvent>(eEventType::OTHER_CHARACTER_MOVE, [&](auto& r) {
    order.push_back("B" + std::to_string(r->_pawnId) + "/" + std::to_string(static_cast<int>(r->_direction)));
  });
  bus->OnOtherCharacterMoveEvent(1, engine::Vector3(1, 0, 0), 10.0f, 3.0f, nullptr);
  // B sees the nested raise twice: once in its own delivery, once in the rest of the outer one.
  EXPECT_EQ(order, (std::vector<std::string>{"A1", "A2", "B2/20", "B2/20"}));
}

// Raises without data of their own reuse one base record, whose type field also decides which
// subscribers take it. A nested raise of another type thus hides the rest of the outer delivery
// from subscribers that have not had their turn.
TEST_F(EventDeliveryTest, GenericRaisesShareOneRecordWhateverTheType) {
  std::vector<eEventType> types;
  On(eEventType::INSTANCE_ENTER_READY, [&](auto& r) {
    // Noted before the nested raise, which changes the type in this very record to
    // INSTANCE_RESULT.
    types.push_back(r->_eventType);
    bus->OnCallEvent(eEventType::INSTANCE_RESULT);  // same shared record, other group
  });
  On(eEventType::INSTANCE_ENTER_READY, [&](auto& r) { types.push_back(r->_eventType); });
  bus->OnCallEvent(eEventType::INSTANCE_ENTER_READY);
  // The second subscriber's filter reads the overwritten type and lets it pass by.
  EXPECT_EQ(types, (std::vector<eEventType>{eEventType::INSTANCE_ENTER_READY}));
  EXPECT_EQ(bus->_eventBase->_eventType, eEventType::INSTANCE_RESULT);

  // The argument list travels by shared pointer. The later comparison is of pointers, so it would
  // fail for a copy with the same contents, and a change made by a handler would be visible to the
  // caller.
  auto args = std::make_shared<std::vector<engine::Any>>();
  args->push_back(engine::Any(true));
  std::shared_ptr<VORN::cArgEvent> got;
  On<VORN::cArgEvent>(eEventType::COMMON_DESTROY_LOADING_UI, [&](auto& r) { got = r; });
  bus->OnCallEvent(eEventType::COMMON_DESTROY_LOADING_UI, args);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->args, args);  // the caller's list itself

  int64_t longArg = 0;
  On<VORN::cLongArgEvent>(eEventType::INTERACTION_FX, [&](auto& r) { longArg = r->_longArg; });
  // The number needs more than 32 bits, so narrowing on the way would change it and fail the
  // check.
  bus->OnLongArgEvent(eEventType::INTERACTION_FX, 1234567890123);
  EXPECT_EQ(longArg, 1234567890123);
  int32_t intArg = 0;
  On<VORN::cIntArgEvent>(eEventType::PENALTY_UI_ITEM_SELECT, [&](auto& r) { intArg = r->_intArg; });
  bus->OnIntArgEvent(eEventType::PENALTY_UI_ITEM_SELECT, 77);
  EXPECT_EQ(intArg, 77);
}

// A typed subscriber is still called when the record is of another class; it then receives a null
// pointer. Handlers for a type that may carry several classes must check for null before they use
// the record.
TEST_F(EventDeliveryTest, TypedSubscriptionOfTheWrongClassGetsNone) {
  std::vector<bool> present;
  On<VORN::cItemRefresh>(eEventType::ITEM_REFRESH, [&](auto& r) { present.push_back(r != nullptr); });
  On<VORN::cSkillEvent>(eEventType::ITEM_REFRESH, [&](auto& r) { present.push_back(r != nullptr); });
  bus->OnItemRefresh(nullptr, VORN::cItemRefresh::eType::Use);
  EXPECT_EQ(present, (std::vector<bool>{true, false}));
  // A derived record passes a typed subscription of its base.
  std::shared_ptr<VORN::cSkillEvent> base;
  On<VORN::cSkillEvent>(eEventType::SKILL_REGIST, [&](auto& r) { base = r; });
  // The record published here is a cSkillLevelEvent, reached through a subscription to its base
  // cSkillEvent. The base view gives skill index 6, and the cast back finds level 7 in the same
  // object.
  bus->OnSkillRegistEvent(5, 6, 7);
  ASSERT_TRUE(base);
  EXPECT_EQ(base->_skillIndex, 6);
  EXPECT_EQ(std::dynamic_pointer_cast<VORN::cSkillLevelEvent>(base)->_skillLv, 7);
}

// A generic raise under a typed event's number publishes a record of
// another class: both typed routes give none for it and the typed record
// for the typed raise, however the two alternate.
TEST_F(EventDeliveryTest, TypedRoutesGiveNoneForAGenericRaiseUnderTheirNumberAndTheRecordForTheirOwn) {
  // The same expectations are collected over two routes: the fixture's On helper, and
  // SubscribeEvent on the manager.
  std::vector<bool> stage, direct;
  On<VORN::cItemRefresh>(eEventType::ITEM_REFRESH, [&](auto& r) { stage.push_back(r != nullptr); });
  subs.push_back(VORN::EventManager::SubscribeEvent<VORN::cItemRefresh>(
      eEventType::ITEM_REFRESH, [&](const std::shared_ptr<VORN::cItemRefresh>& r) { direct.push_back(r != nullptr); }));
  // Each round raises a generic record, the typed one, and an int record under one event number,
  // which gives none, record, none. The second round would expose a route that remembered the
  // class seen last instead of testing every record.
  for (int round = 0; round < 2; ++round) {
    bus->OnCallEvent(eEventType::ITEM_REFRESH);
    bus->OnItemRefresh(nullptr, VORN::cItemRefresh::eType::Use);
    bus->OnIntArgEvent(eEventType::ITEM_REFRESH, 3);
  }
  const std::vector<bool> expected = {false, true, false, false, true, false};
  EXPECT_EQ(stage, expected);
  EXPECT_EQ(direct, expected);
}

// Kinds that allocate a record per raise: two raises give two objects.
TEST_F(EventDeliveryTest, FreshRecordKindsMakeANewRecordEachRaise) {
  // The raise function takes the manager as a parameter, so the table entries need no captures and
  // can be listed next to the type they are expected to publish.
  struct Case {
    eEventType type;
    std::function<void(EventManager*)> raise;
  };
  const Case cases[] = {
      {eEventType::COMMON_UPDATE_PIONEER, [](EventManager* b) { b->OnUpdatePioneerEvent(1, 2, true); }},
      {eEventType::USER_FAMILY_ABILITY_POINT_UPDATE, [](EventManager* b) { b->OnUserFamilyAbilityPointUpdateEvent(); }},
      {eEventType::USER_FAMILY_ABILITY_PRESET_BUY, [](EventManager* b) { b->OnUserFamilyAbilityPresetBuyEvent(); }},
      {eEventType::USER_FAMILY_ABILITY_PRESET_CHANGE, [](EventManager* b) { b->OnUserFamilyAbilityPresetChangeEvent(); }},
      {eEventType::USER_FAMILY_DETAIL_INFO_UPDATE, [](EventManager* b) { b->OnUpdateFamilyDetailInfo(); }},
      {eEventType::USER_CHARACTER_CHANGE_BATTLE_POWER, [](EventManager* b) { b->OnUserChangeBattlePower(1, 2, 3, 4, 5); }},
      {eEventType::QUEST_NEW_EFFECT, [](EventManager* b) { b->OnPlayNewQuestEffect(9); }},
      {eEventType::INVENTORY_CLEAR_SELECTED_ITEMS, [](EventManager* b) { b->OnClearSelectedInven(); }},
      {eEventType::REWARD_CHOICE_START, [](EventManager* b) { b->OnRewardChoiceStartEvent(1); }},
      {eEventType::REWARD_CHOICE, [](EventManager* b) { b->OnRewardChoiceEvent(1, 2, true); }},
      {eEventType::REWARD_CHOICE_FINISH, [](EventManager* b) { b->OnRewardChoiceFinishEvent(1); }},
  };
  for (const auto& c : cases) {
    // Holding shared pointers keeps the first record alive during the second raise. With bare
    // addresses, a freed record's memory could be handed out again, and two records would look
    // like one.
    std::vector<std::shared_ptr<VORN::cEventBase>> kept;
    On(c.type, [&](auto& r) { kept.push_back(r); });
    c.raise(bus);
    c.raise(bus);
    ASSERT_EQ(kept.size(), 2u) << VORN::EventTypeName(c.type);
    EXPECT_NE(kept[0], kept[1]) << VORN::EventTypeName(c.type);
    EXPECT_EQ(kept[1]->_eventType, c.type);
    // The handler captures kept by reference, and that vector ends with this pass of the loop. The
    // subscriptions must be gone before then, or a later raise would write into a destroyed
    // vector.
    for (auto& d : subs) d.Dispose();
    subs.clear();
  }
  // The battle-power raise also replaces the record the manager holds.
  std::shared_ptr<VORN::cEventBase> last;
  On(eEventType::USER_CHARACTER_CHANGE_BATTLE_POWER, [&](auto& r) { last = r; });
  // The fifth argument, 11, ends up as _curBattlePower, and the object delivered is the one that
  // the manager's member now points to. Code that kept the older pointer goes on seeing the older
  // values.
  bus->OnUserChangeBattlePower(7, 8, 9, 10, 11);
  EXPECT_EQ(last, bus->_characterChangeBattlePowerEvent);
  EXPECT_EQ(bus->_characterChangeBattlePowerEvent->_curBattlePower, 11);
}

// Camera rotation and character movement share one input record. A handler that stores the pointer
// will find it overwritten by the next input of either kind, so it should copy what it wants to
// keep.
TEST_F(EventDeliveryTest, ReusedRecordKindsAllocateNothingNew) {
  std::vector<const void*> seen;
  On(eEventType::INPUT_CHARACTER_MOVE, [&](auto& r) { seen.push_back(r.get()); });
  On(eEventType::INPUT_CAMERA_ROTATION, [&](auto& r) { seen.push_back(r.get()); });
  bus->OnInputCharacterMove(engine::Vector2(1, 0));
  bus->OnInputCameraRotation(engine::Vector2(0, 1));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], seen[1]);  // one record for both kinds
}

// Some raises drop the object references from their record once the subscribers have run, so the
// reused record does not hold on to pawns or product data. The flags are therefore set inside the
// handlers, where the references are still present.
TEST_F(EventDeliveryTest, ReferencesClearedAfterDelivery) {
  auto* go = engine::GameObject::Create("pawn");
  auto* pawn = go->AddComponent<VORN::CharacterPawn>();
  auto* mate = go->AddComponent<VORN::MatePawn>();
  bool sawPawn = false, sawMate = false, sawProduct = false;
  std::shared_ptr<VORN::cPawnEndDeadAnimEvent> kept;
  On<VORN::cPawnEndDeadAnimEvent>(eEventType::PAWN_END_DEADANIM, [&](auto& r) {
    sawPawn = r->_Pawn == pawn;
    // Keeping the record does not keep the pawn reference: it is cleared in this same shared
    // object, as the check on kept shows after the raise.
    kept = r;
  });
  On<VORN::cMatePawnInitEvent>(eEventType::MATE_PAWN_INIT, [&](auto& r) { sawMate = r->_InitMatePawn == mate; });
  On<VORN::cUpdateAllBuyPriceEvent>(eEventType::CASHSHOP_UPDATE_ALLBUY_PRICE,
                                    [&](auto& r) { sawProduct = r->_ProductData != nullptr; });
  bus->OnPawnEndDeadAnimEvent(5, 6, engine::Ref<VORN::CharacterPawn>(pawn));
  bus->OnInitMatePawnEvent(engine::Ref<VORN::MatePawn>(mate));
  bus->OnUpdateAllBuyPrice(std::make_shared<VORN::cAllBuyProductData>(), 3, true);
  EXPECT_TRUE(sawPawn);
  EXPECT_TRUE(sawMate);
  EXPECT_TRUE(sawProduct);
  EXPECT_TRUE(kept->_Pawn.IsNullReference());
  EXPECT_TRUE(bus->_MatePawnInitEvent->_InitMatePawn.IsNullReference());
  EXPECT_EQ(bus->_UpdateAllBuyPriceEvent->_ProductData, nullptr);
  EXPECT_EQ(bus->_UpdateAllBuyPriceEvent->_DeltaPrice, 3);  // values stay
  // The start of the dead animation keeps its pawn.
  bus->OnPawnStartDeadAnimEvent(engine::Ref<VORN::CharacterPawn>(pawn));
  EXPECT_TRUE(bus->_PawnStartDeadAnimEvent->_Pawn == pawn);
}

// Reused records are not wiped between raises, so a field that a raise does not set still holds
// the value from an earlier one. These checks pin down which fields carry over, and subscribers
// should not rely on a field that their event does not write.
TEST_F(EventDeliveryTest, FieldsARaiseDoesNotWriteKeepThePreviousValues) {
  auto item = std::make_shared<VORN::cItemData>();
  bus->OnItemRefresh(item, VORN::cItemRefresh::eType::Use);
  std::shared_ptr<VORN::cItemRefresh> refresh;
  On<VORN::cItemRefresh>(eEventType::NONINVEN_ARENATICKET, [&](auto& r) { refresh = r; });
  // This raise publishes the item refresh record under another event type. It sets the kind to
  // Modify but leaves the item from the raise before.
  bus->OnNonInvenItemRefresh(nullptr, static_cast<VORN::INonItem_eItemType>(0));
  ASSERT_TRUE(refresh);
  EXPECT_EQ(refresh->_itemData, item);
  EXPECT_EQ(refresh->_type, VORN::cItemRefresh::eType::Modify);

  bus->OnBarrackCharacterRegister(nullptr, 3);
  // The team selection takes no slot, so the 3 from the registration is still in the record, while
  // the event type has moved on.
  bus->OnBarrackTeamSelectChar(nullptr);
  EXPECT_EQ(bus->_barrackChar->_slot, 3);
  EXPECT_EQ(bus->_barrackChar->_eventType, eEventType::BARRACK_TEAMSETTING_SELECT_CHAR);

  bus->OnFloatingDamageInfo(1, {}, 2, 3, static_cast<VORN::eFloatingType>(1), static_cast<VORN::eTeamTags>(0), true,
                            true);
  // The heal raise shares the damage record. It resets _isBlocking to false but does not touch
  // _isFirstAttack, which stays true from the damage raise.
  bus->OnFloatingHealInfo(1, {}, 2, 3, static_cast<VORN::eFloatingType>(2), static_cast<VORN::eTeamTags>(0));
  EXPECT_FALSE(bus->_floatingDamageInfoEvent->_isBlocking);
  EXPECT_TRUE(bus->_floatingDamageInfoEvent->_isFirstAttack);

  // The trailing arguments are 0, yet _preReinforce reads back as 7, the reinforce value passed
  // in.
  bus->OnPawnUpdateStatusEvent(1, 50, 100, 20, 40, 7, 9, 0, 0, 0);
  EXPECT_EQ(bus->_pawnUpdateStatusEvent->_preReinforce, 7);
  // The shorter form passes no reinforce values, so 7, 9 and 7 remain from the longer call. The hp
  // and sp values are written anew: hp 60 also becomes _preHp.
  bus->OnPawnUpdateStatusEvent(1, 60, 100, 30, 40, 0, 0);
  const auto& s = *bus->_pawnUpdateStatusEvent;
  EXPECT_EQ(s._preHp, 60);  // 0 means "as hp"
  EXPECT_EQ(s._preSp, 0);   // while preSp is taken as given
  EXPECT_EQ(s._reinforce, 7);
  EXPECT_EQ(s._reinforceMax, 9);
  EXPECT_EQ(s._preReinforce, 7);

  bus->OnArenaTimeOverEvent(static_cast<VORN::eTeamSideType>(2));
  // The ready refresh publishes ARENA_TEAM_CHANGE_UI on the shared arena record and leaves the
  // team type of 2 from the time-over raise.
  bus->OnArenaPVPReadyRefreshEvent();
  EXPECT_EQ(bus->_arenaEvent->_teamType, static_cast<VORN::eTeamSideType>(2));
  EXPECT_EQ(bus->_arenaEvent->_eventType, eEventType::ARENA_TEAM_CHANGE_UI);

  bus->OnTSEventGadgetInterationEvent(11, 12);
  // The collision raise replaces gadget index 11 with 13 but has no target pawn to write, so 12
  // stays from the interaction.
  bus->OnTSEventGadgetCollisionEvent(13, static_cast<VORN::eTSEventGadgetConditionType>(1), {});
  EXPECT_EQ(bus->_tsEventGadgetEvent->gadgetIndex, 13);
  EXPECT_EQ(bus->_tsEventGadgetEvent->targetPawnId, 12);
}

TEST_F(EventDeliveryTest, NamesAreTrimmed) {
  // Trimming affects the ends of both names; the space inside "old name" has to survive.
  bus->OnChangeFamilyNameEvent(1, "  old name ", "\tnew\n");
  EXPECT_EQ(bus->_familyChangeNameEvent->_prevName, "old name");
  EXPECT_EQ(bus->_familyChangeNameEvent->_changeName, "new");
}

// The white space the runtime's String.Trim removes, as Mono lists it; the
// characters left out of that list stay.
TEST_F(EventDeliveryTest, NamesAreTrimmedOfTheRuntimesWhiteSpaceOnly) {
  // Encodes one character as one to three UTF-8 bytes, which covers code points up to U+FFFF;
  // there is no four-byte form. For example, U+00AD becomes C2 AD and U+200B becomes E2 80 8B.
  auto utf8 = [](char32_t c) {
    std::string s;
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
  };
  const auto spaces = vorn::test::FixtureLines("reference/text/trim_spaces.txt");
  // Guards the loop below: with an empty or shortened list it would check less, or nothing, and
  // still pass.
  ASSERT_EQ(spaces.size(), 25u);
  for (const std::string& hex : spaces) {
    const std::string sp = utf8(static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
    // Two spaces in front show that trimming repeats, one behind shows that it works at both ends,
    // and the one between Kim and Lee must stay. The second name covers a single leading space.
    bus->OnChangeFamilyNameEvent(1, sp + sp + "Kim" + sp + "Lee" + sp, sp + "x");
    EXPECT_EQ(bus->_familyChangeNameEvent->_prevName, "Kim" + sp + "Lee") << hex;
    EXPECT_EQ(bus->_familyChangeNameEvent->_changeName, "x") << hex;
  }
  // These look like blanks or are invisible, but they are not in the list, so the name must come
  // back unchanged with them at both ends.
  for (char32_t kept : {U'\u180E', U'\u200B', U'\uFEFF', U'\u00AD', char32_t{0x1C}}) {
    const std::string k = utf8(kept);
    bus->OnChangeFamilyNameEvent(1, k + "Kim" + k, "x");
    EXPECT_EQ(bus->_familyChangeNameEvent->_prevName, k + "Kim" + k) << static_cast<uint32_t>(kept);
  }
}

// The order of publishing and changing the model differs between the two raises. On leaving,
// handlers can still read the name of the guild being left; on a rename they already read the new
// one. Swapping either order would give handlers the wrong name.
TEST_F(EventDeliveryTest, GuildLeaveIsPublishedBeforeTheModelIsCleared) {
  services->guildName = "Blue";
  std::string seen;
  // The name is read from the services during the delivery, which is the one moment that tells the
  // two orders apart.
  On(eEventType::USER_GUILD_LEAVE, [&](auto&) { seen = services->guildName; });
  bus->OnGuildLeave();
  EXPECT_EQ(seen, "Blue");
  EXPECT_EQ(services->guildName, "");
  // A name change is in the model before subscribers run.
  On(eEventType::USER_GUILD_NAME_CHANGE, [&](auto&) { seen = services->guildName; });
  bus->OnChangeGuildNameEvent("Red");
  EXPECT_EQ(seen, "Red");
}

TEST_F(EventDeliveryTest, QuestStateTellsWhetherItIsTheSelectedQuest) {
  services->selectedQuest = 700;
  bus->OnSetQuestStateEvent(700, static_cast<VORN::cQuestData_E_QUEST_STATE>(1), static_cast<VORN::eQuestType>(0));
  EXPECT_TRUE(bus->_questStateEvent->isCurSelectedQuestIndex);
  // The second raise uses the same record, so the false here also shows that the flag is worked
  // out again from the selected quest, 700, and not left over from the raise before.
  bus->OnSetQuestStateEvent(701, static_cast<VORN::cQuestData_E_QUEST_STATE>(1), static_cast<VORN::eQuestType>(0));
  EXPECT_FALSE(bus->_questStateEvent->isCurSelectedQuestIndex);
}

TEST_F(EventDeliveryTest, MonsterCollectionRegistration) {
  // This flag stays true for both raises. The single registration takes it over into the record,
  // while the raise for a whole list sets false regardless.
  services->hasMonsterItem = true;
  bus->OnRegisterCollectionMonsterItem(31);
  EXPECT_TRUE(bus->_collectionRegisterMonsterItem->IsExistRegistMonster);
  EXPECT_EQ(bus->_collectionRegisterMonsterItem->basicCollectionIdx, 31);
  bus->OnAllRegisterCollectionMonsterItem(std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{1, 2}));
  EXPECT_FALSE(bus->_collectionRegisterMonsterItem->IsExistRegistMonster);
  // There is one toast per raise and not per item: the list of two indices adds a single message.
  EXPECT_EQ(services->calls, (std::vector<std::string>{"Toast [MSG_MONSTER_COLLECTION_REGISTER_SUCCESS]",
                                                       "Toast [MSG_MONSTER_COLLECTION_REGISTER_SUCCESS]"}));
}

TEST_F(EventDeliveryTest, TriggerSystemPawnEventsChooseByPawnType) {
  auto* go = engine::GameObject::Create("pawn");
  auto* pawn = go->AddComponent<VORN::CharacterPawn>();
  pawn->tableIndex = 900;
  // The monster HP event is not among the recorded types, so the raise just below leaves no entry
  // in the log although it fills the monster record.
  Record({eEventType::TS_EVENT_MONSTER_INTERATION, eEventType::TS_EVENT_NPC_INTERATION,
          eEventType::TS_EVENT_MONSTER_TALK_END, eEventType::TS_EVENT_NPC_TALK_END});
  bus->OnTSEventMonsterHPEvent(5, 0.25f);
  // Types 1 and 7 are published as monster events and 3 as an NPC event. The silent types come
  // first, so the log would begin with a wrong entry if one of them published something.
  for (int type : {0, 2, 4, 5, 1, 7, 3}) {  // player, gadget, pet, waypoint publish nothing
    pawn->pawnType = type;
    // Set again on every pass because a monster interaction clears it; otherwise the check for
    // type 7 would pass on what type 1 left behind.
    pawn->isInteraction = true;
    bus->OnTSEventPawnInterationEvent(engine::Ref<VORN::CharacterPawn>(pawn));
    if (type == 1 || type == 7) {
      EXPECT_FALSE(pawn->isInteraction);
    }
    bus->OnTSEventPawnTalkEndEvent(engine::Ref<VORN::CharacterPawn>(pawn));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"TS_EVENT_MONSTER_INTERATION", "TS_EVENT_MONSTER_TALK_END",
                                           "TS_EVENT_MONSTER_INTERATION", "TS_EVENT_MONSTER_TALK_END",
                                           "TS_EVENT_NPC_INTERATION", "TS_EVENT_NPC_TALK_END"}));
  // The hp share of 0.25 was written before the loop, and the monster interaction and talk-end
  // raises on the same record have not touched it.
  EXPECT_EQ(bus->_tsEventMonsterEvent->perHP, 0.25f);
  EXPECT_EQ(bus->_tsEventNPCEvent->tableIndex, 900);
}

TEST_F(EventDeliveryTest, FloatingCharacterInfoSkipsAMissingPawn) {
  auto* go = engine::GameObject::Create("pawn");
  auto* pawn = go->AddComponent<VORN::CharacterPawn>();
  pawn->tableIndex = 12;
  int got = 0;
  On(eEventType::FLOATING_CHARACTER_INFO, [&](auto&) { ++got; });
  bus->OnFloatingCharacterInfo(engine::Ref<VORN::CharacterPawn>(pawn), true);
  EXPECT_EQ(bus->_floatingCharacterInfo->_tableIndex, 12);
  // Destroying the object gives the first of two missing pawns, and the empty reference below is
  // the second. Neither may reach the subscriber, so the count stays at 1.
  engine::Object::DestroyImmediate(go);
  bus->OnFloatingCharacterInfo(engine::Ref<VORN::CharacterPawn>(pawn), false);
  bus->OnFloatingCharacterInfo({}, false);
  EXPECT_EQ(got, 1);
  EXPECT_TRUE(bus->_floatingCharacterInfo->_isPrintModify);  // left as it was
}

TEST_F(EventDeliveryTest, DestroyingATriggerCompletesItsStream) {
  bool completed = false, otherTypeCompleted = false;
  // The second callback runs when the stream completes, which is different from disposing: here
  // the source ends and tells its subscribers.
  subs.push_back(EventManager::OnEventAsObservable(eEventType::MAIL_DELETE)
                     .Subscribe([](auto&) {}, [&] { completed = true; }));
  // Another type of the same group ends with it.
  subs.push_back(EventManager::OnEventAsObservable(eEventType::COMMON_RADAR_HIT)
                     .Subscribe([](auto&) {}, [&] { otherTypeCompleted = true; }));
  // Both streams hang on this one trigger object, so destroying it ends every type served by it
  // and not just the mail event.
  engine::Object::DestroyImmediate(EventManager::_eventTrigger.Get());
  EXPECT_TRUE(completed);
  EXPECT_TRUE(otherTypeCompleted);
  bus->OnMailDelete(1);  // no trigger: nothing happens
}

// Subscribing to a type of the group no one asked for yet, from inside a
// delivery of another: the delivery goes on, the new one starts with the
// next raise of its own type.
TEST_F(EventDeliveryTest, ASubscriptionMadeDuringADeliveryOfTheGroupStartsWithItsNextRaise) {
  std::vector<std::string> seen;
  On<VORN::cOtherCharacterMoveEvent>(eEventType::OTHER_CHARACTER_MOVE, [&](auto& r) {
    seen.push_back("move A" + std::to_string(r->_pawnId));
    // The size is tested after the entry was added, so it is 1 on the very first delivery and
    // never again. Without this test, each move would add another disappear subscription and the
    // log would gain extra entries.
    if (seen.size() == 1)
      On<VORN::cOtherCharacterDisappearEvent>(eEventType::OTHER_CHARACTER_DISAPPEAR,
                                              [&](auto& d) { seen.push_back("gone " + std::to_string(d->_pawnId)); });
  });
  On<VORN::cOtherCharacterMoveEvent>(eEventType::OTHER_CHARACTER_MOVE,
                                     [&](auto& r) { seen.push_back("move B" + std::to_string(r->_pawnId)); });
  // The new subscription is made while this raise is under way, and the second move handler must
  // still get its turn. That gives "move A1" and "move B1" before anything else.
  bus->OnOtherCharacterMoveEvent(1, engine::Vector3(1, 0, 0), 0.0f, 3.0f, nullptr);
  bus->OnOtherCharacterDisappearEvent(2, nullptr);
  bus->OnOtherCharacterMoveEvent(3, engine::Vector3(3, 0, 0), 0.0f, 3.0f, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"move A1", "move B1", "gone 2", "move A3", "move B3"}));
}

}  // namespace
}  // namespace shelltest
