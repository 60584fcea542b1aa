// Hero icon slots: what a set-up shows for an owned hero, one the player does
// not own and none; the selection frame following a holder shared by lists;
// and the picker's lock mark and shades by pick type.
#include <memory>
#include <string>
#include <vector>

#include "engine/TextAsset.h"
#include "messages/common/ContentRecords_generated.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tests/ui/UITestSupport.h"
#include "ui/framework/UISlot_CharacterIcon.h"

namespace {

using VORN::UISlot_CharacterIcon;
using VORN::UISlot_CharacterItem;
using Hero = std::shared_ptr<VORN::cCharacterData>;
using TYPE = UISlot_CharacterItem::TYPE;

// Hero slots are made from their registered templates, given a positional argument list and then
// checked for the parts they show. Ownership comes from the player's data: a hero put there by
// Owned counts as owned, while one only built with Make does not. Selection and pick type are
// shared holders, so changing a holder's value updates the slots that watch it without another
// set-up. HeroMessages records each message panel and passes the call on, which lets a test see
// why a tap was refused.
class HeroMessages final : public VORN::UIPopupServices {
 public:
  std::vector<std::string> messages;
  void OpenMessagePanel(const std::string& text, std::optional<bool> isAutoClose) override {
    messages.push_back(text);
    UIPopupServices::OpenMessagePanel(text, isAutoClose);
  }
};

// Prepares the data, event bus, message service, templates and hero table that a slot reads, in
// that order, before a test makes its first slot.
class hero_icon_slots : public uitest::UITest {
 protected:
  void SetUp() override {
    uitest::UITest::SetUp();
    // The data manager is shared by the whole program, so it is reset before and after each test
    // to keep heroes and decks from leaking across.
    VORN::DataManager::ResetForTests();
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    popups = std::make_shared<HeroMessages>();
    VORN::Utils::SetPopupServices(popups);
    VORN::RegisterCharacterIconTemplates();
    auto* basic = VORN::TableManager::characterBasicTable();
    ASSERT_NE(basic, nullptr);
    // Only heroes 100, 101 and 102 have a row; an index outside these, such as 999, takes the
    // error path of the set-up.
    const std::string rows = R"([{"CHARACTER_INDEX":100,"JOB_TYPE":"FIGHTER"},{"CHARACTER_INDEX":101,"JOB_TYPE":"SCOUT"},
                                 {"CHARACTER_INDEX":102,"JOB_TYPE":"WIZARD"}])";
    engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
    ASSERT_TRUE(basic->Parse(&text)) << basic->ExceptionMessage();
    data = VORN::DataManager::inst();
    // Every log line is gathered into one string, so a test can search it for the message about a
    // missing row.
    engine::Log::SetSink([this](engine::LogType, std::string_view line) { log += std::string(line) + "\n"; });
  }
  void TearDown() override {
    uitest::UITest::TearDown();
    VORN::DataManager::ResetForTests();
  }
  template <class S>
  S* Slot() {
    // Templates are found by the class name, and the instance is ready only after some frames. A
    // failure is noted with EXPECT because ASSERT cannot be used in a function that returns a
    // value; the callers check for null where they need to.
    auto handle = engine::AssetCatalogue::InstantiateAsync(S::StaticType().name);
    Tick(2);
    S* slot = handle.template ResultAs<S>();
    EXPECT_NE(slot, nullptr);
    return slot;
  }
  // Makes the hero and also enters it in the player's collection under its uid. That entry is what
  // makes a slot treat it as owned.
  Hero Owned(uint64_t uid, int64_t index, int32_t level = 7) {
    Hero hero = VORN::cCharacterData::Make(uid, level, index);
    data->HaveCharacterDatas().Set(uid, hero);
    return hero;
  }
  // Wraps the values as present arguments, so an empty list still counts as a set-up, one without
  // a hero. The places are fixed: hero, selection holder, click handler, type holder, then a value
  // that depends on the type.
  static engine::AnyArgs Args(engine::AnyList values) { return values; }
  // A component that is null counts as not shown.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  static std::string Level(const UISlot_CharacterIcon* s) { return s->_txtLevel.Get()->text(); }

  engine::Ref<VORN::EventManager> bus;
  std::shared_ptr<HeroMessages> popups;
  VORN::DataManager* data = nullptr;
  std::string log;
};

TEST_F(hero_icon_slots, ASetUpShowsAnOwnedHeroAReferenceHeroOrNothing) {
  auto* slot = Slot<UISlot_CharacterIcon>();
  ASSERT_NE(slot, nullptr);
  Hero mine = Owned(7000001, 100);
  // The hero is bound to the team before the set-up, which therefore shows the mark at once.
  data->UserPawnDatas()[1]->SetBindingCharacter(7000001);
  slot->Setup(Args({mine}));
  Tick(3);
  EXPECT_EQ(Level(slot), "LV.7");
  EXPECT_FALSE(Shown(slot->_imgShadow.Get()));
  EXPECT_TRUE(Shown(slot->_imgRegistried.Get())) << "in the active team";
  EXPECT_TRUE(Shown(slot->_imgCharacter.Get()));
  EXPECT_EQ(slot->Uid(), 7000001u);
  EXPECT_EQ(slot->CharTableIdx(), 100);

  // Uid 0 is not in the player's collection: the slot shows the hero shaded and without a level,
  // and the team mark of the hero before it has to go.
  slot->Setup(Args({VORN::cCharacterData::Make(0, 1, 101)}));
  EXPECT_EQ(Level(slot), "") << "no level for a hero the player does not own";
  EXPECT_TRUE(Shown(slot->_imgShadow.Get()));
  EXPECT_FALSE(Shown(slot->_imgRegistried.Get()));

  // The slot is used again for an empty place, so each part left by the earlier heroes must be
  // turned off and the uid must return to 0.
  slot->Setup(Args({}));
  EXPECT_FALSE(Shown(slot->_imgCharacter.Get()));
  EXPECT_FALSE(Shown(slot->_imgShadow.Get()));
  EXPECT_FALSE(Shown(slot->_imgJobIcon.Get()));
  EXPECT_FALSE(Shown(slot->_goSelected.Get()));
  EXPECT_EQ(Level(slot), "");
  EXPECT_EQ(slot->Uid(), 0u);

  slot->Setup(Args({VORN::cCharacterData::Make(5, 3, 999)}));
  EXPECT_NE(log.find("UISlot_CharacterItem: Not Find CharacterBasicTable : Key = 999"), std::string::npos);
}

TEST_F(hero_icon_slots, TheInTeamMarkFollowsThePartyRefresh) {
  auto* slot = Slot<UISlot_CharacterIcon>();
  ASSERT_NE(slot, nullptr);
  Hero mine = Owned(7000002, 101);
  slot->Setup(Args({mine}));
  EXPECT_FALSE(Shown(slot->_imgRegistried.Get()));
  // The binding changes after the set-up, so the slot knows nothing of it until the event arrives.
  // No frame passes before the check: the event updates the mark directly.
  data->UserPawnDatas()[0]->SetBindingCharacter(7000002);
  bus->OnCallEvent(VORN::eEventType::PARTY_REFRESH_SLOT);
  EXPECT_TRUE(Shown(slot->_imgRegistried.Get()));
}

TEST_F(hero_icon_slots, TheSelectionFrameFollowsTheSharedHolderInEveryList) {
  auto holder = std::make_shared<UISlot_CharacterIcon::Selection>();
  Hero a = Owned(1, 100), b = Owned(2, 101);
  // Two lists over one holder; the second list shows hero a as well.
  UISlot_CharacterIcon* first[2] = {Slot<UISlot_CharacterIcon>(), Slot<UISlot_CharacterIcon>()};
  // A picker item is also a character icon, so it can stand in the same lists and follow the same
  // holder.
  UISlot_CharacterIcon* other = Slot<UISlot_CharacterItem>();
  first[0]->Setup(Args({a, holder}));
  first[1]->Setup(Args({b, holder}));
  // This hero has uid 0 but the index of hero a. Its frame must light up together with a's, which
  // proves that the match goes by index and not by uid.
  other->Setup(Args({VORN::cCharacterData::Make(0, 1, 100), holder}));
  auto frames = [&] {
    return std::vector<bool>{first[0]->IsSelectedShown(), first[1]->IsSelectedShown(), other->IsSelectedShown()};
  };
  EXPECT_EQ(frames(), (std::vector<bool>{false, false, false}));
  holder->SetValue(a);
  EXPECT_EQ(frames(), (std::vector<bool>{true, false, true})) << "same character index, owned or not";
  holder->SetValue(b);
  EXPECT_EQ(frames(), (std::vector<bool>{false, true, false}));

  // A hidden slot stops watching and catches up when shown again.
  first[0]->gameObject()->SetActive(false);
  // The slot shows hero a, so its frame would light up here if it were still watching while
  // hidden.
  holder->SetValue(a);
  EXPECT_FALSE(first[0]->IsSelectedShown());
  first[0]->gameObject()->SetActive(true);
  first[0]->Show();
  EXPECT_TRUE(first[0]->IsSelectedShown());
  // A null selection matches no slot, so it clears the frames in both lists.
  holder->SetValue(nullptr);
  EXPECT_EQ(frames(), (std::vector<bool>{false, false, false}));

  // A set-up without a holder leaves the frame off whatever the old holder says.
  first[1]->Setup(Args({b}));
  // The holder now names the very hero this slot shows, which would light the frame if the old
  // holder were still being watched.
  holder->SetValue(b);
  EXPECT_FALSE(first[1]->IsSelectedShown());
}

TEST_F(hero_icon_slots, APickerLocksAndRefusesHeroesNotOwnedOnlyForEquip) {
  auto* slot = Slot<UISlot_CharacterItem>();
  ASSERT_NE(slot, nullptr);
  auto type = std::make_shared<UISlot_CharacterItem::TypeHolder>(TYPE::Equip);
  std::vector<Hero> taps;
  UISlot_CharacterIcon::OnClick onClick = [&taps](Hero h) { taps.push_back(h); };
  Hero stranger = VORN::cCharacterData::Make(0, 1, 102);
  // The empty value fills the place of the selection holder; without it the click handler and the
  // type would move up one place.
  slot->Setup(Args({stranger, engine::Any(), onClick, type}));
  EXPECT_TRUE(slot->IsIconLockShown());
  slot->OnClick_Selected();
  // Under Equip a hero not owned never reaches the click handler; the tap ends in a message
  // instead.
  EXPECT_TRUE(taps.empty());
  ASSERT_FALSE(popups->messages.empty());
  EXPECT_EQ(popups->messages.back(), "ERRMSG_HERO_NOT_HAVE");

  // No new set-up is made: changing the shared holder alone removes the lock, lets the next tap
  // through and, when set back to Equip, brings the lock back.
  type->SetValue(TYPE::Normal);
  EXPECT_FALSE(slot->IsIconLockShown()) << "the lock follows the shared type";
  slot->OnClick_Selected();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], stranger);
  type->SetValue(TYPE::Equip);
  EXPECT_TRUE(slot->IsIconLockShown());

  // An owned hero under Equip: no lock, the tap goes through.
  Hero mine = Owned(9, 100);
  // The type is still Equip, so only ownership differs from the refused tap, and the count of taps
  // goes from one to two.
  slot->Setup(Args({mine, engine::Any(), onClick, type}));
  EXPECT_FALSE(slot->IsIconLockShown());
  slot->OnClick_Selected();
  EXPECT_EQ(taps.size(), 2u);
}

TEST_F(hero_icon_slots, PickerShadesFollowTheDailyListAndTheOtherGuildBattleDecks) {
  // Builds a deck holding only the given hero uids. Its slot number is stored in the deck and is
  // also the key it is filed under below.
  auto deck = [](VORN::eNetDeckContentType slot, std::vector<uint64_t> uids) {
    auto d = std::make_shared<VORN::NetPacket::sNetDeckInfoT>();
    d->Slot = static_cast<uint8_t>(slot);
    for (uint64_t uid : uids) {
      auto c = std::make_unique<VORN::NetPacket::sNetDeckCharInfoT>();
      c->CharUid = uid;
      d->CharInfo.push_back(std::move(c));
    }
    return d;
  };
  using D = VORN::eNetDeckContentType;
  data->TeamFreeSetList().Set(static_cast<int32_t>(D::GUILD_BATTLE_1), deck(D::GUILD_BATTLE_1, {11}));
  data->TeamFreeSetList().Set(static_cast<int32_t>(D::GUILD_BATTLE_2), deck(D::GUILD_BATTLE_2, {12, 14}));
  data->TeamFreeSetList().Set(static_cast<int32_t>(D::GUILD_BATTLE_3), deck(D::GUILD_BATTLE_3, {13}));
  data->TeamFreeSetList().Set(static_cast<int32_t>(D::ARENA_1), deck(D::ARENA_1, {14}));
  data->TeamFreeSetList().Set(static_cast<int32_t>(D::GUILD_BATTLE_MAX), deck(D::GUILD_BATTLE_MAX, {15}));
  auto* slot = Slot<UISlot_CharacterItem>();
  ASSERT_NE(slot, nullptr);
  auto guild = std::make_shared<UISlot_CharacterItem::TypeHolder>(TYPE::GuildBattle);
  const struct {
    uint64_t uid;
    // The second guild deck is being edited, so 11 and 13 are shaded for being in the first and
    // third. Hero 12 is in the edited deck itself, 14 is there and in an arena deck, 15 is only in
    // the entry under GUILD_BATTLE_MAX, and 16 is in none, so these four stay clear.
    bool shaded;
  } battle[] = {{11, true}, {13, true}, {12, false}, {14, false}, {15, false}, {16, false}};
  for (const auto& c : battle) {
    slot->Setup(Args({Owned(c.uid, 100), engine::Any(), engine::Any(), guild, D::GUILD_BATTLE_2}));
    EXPECT_EQ(Shown(slot->_imgShadow.Get()), c.shaded) << "hero " << c.uid << " editing the second guild deck";
  }

  auto daily = std::make_shared<UISlot_CharacterItem::TypeHolder>(TYPE::Daily);
  const struct {
    // For the daily type the fifth argument is a list of character indexes. Hero 20 has index 100,
    // so it is clear with {101, 100} and shaded with {101}; an empty list names no hero and shades
    // it as well.
    std::vector<int64_t> list;
    bool shaded;
  } days[] = {{{101, 100}, false}, {{101}, true}, {{}, true}};
  for (const auto& c : days) {
    slot->Setup(Args({Owned(20, 100), engine::Any(), engine::Any(), daily, c.list}));
    EXPECT_EQ(Shown(slot->_imgShadow.Get()), c.shaded) << c.list.size() << " heroes of the day";
  }
}

}  // namespace
