// The hero lists over a twelve-hero table with five owned heroes: which
// heroes each kind and option shows in which order, the count, the filter
// popup writing into the list's own option, selection refusals, and the
// move to the first hero when the kind turns to Equip.
#include <algorithm>
#include <set>

#include "messages/common/ContentRecords_records.h"
#include "runtime/Random.h"
#include "state/cCharacterData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UIEntry_CharacterList_New.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"

namespace screentest {
namespace {

using VORN::UICharaterList;
using VORN::UICharaterList_Vertical;
using VORN::UIPopup_CharacterListFilter;
using Kind = VORN::UISlot_CharacterItem::TYPE;
using Hero = std::shared_ptr<VORN::cCharacterData>;
using Indexes = std::vector<int64_t>;

// A window carrying the two lists as the screens build them.
class HeroListHost : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(HeroListHost, Arvelin::UIPanel)

 public:
  engine::Ref<UICharaterList> _list;
  engine::Ref<UICharaterList_Vertical> _vlist;
};
VORN_REGISTER_TYPE(HeroListHost)

Indexes RowIndexes(VORN::UILoopScrollRect& list) {
  Indexes out;
  for (const auto& row : list.ItemSetupArgList()) {
    Hero hero;
    out.push_back(!row.empty() && row[0].TryGet(hero) && hero ? hero->TableIndex() : -1);
  }
  return out;
}

class HeroListTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "heroes"; }
  std::string Settings() const override { return R"({"_invisibleCharacterIndex":[112]})"; }
  void RegisterTemplates() override {
    ScreenBed::RegisterTemplates();
    VORN::RegisterWindowTemplate<HeroListHost>([](engine::TemplateContext& t, HeroListHost& host) {
      host._list = VORN::BuildHeroListAt<UICharaterList>(t, "_list");
      host._vlist = VORN::BuildHeroListAt<UICharaterList_Vertical>(t, "_vlist");
      // Apart from the carousel, so that each takes its own taps.
      engine::EnsureRectTransform(host._vlist->gameObject())->SetAnchoredPosition({0, -500});
    });
  }
  void SetUp() override {
    ScreenBed::SetUp();
    // 112 is invisible yet owned; 111 has a job no filter names.
    state.Hero(9001, 105, 30).Hero(9002, 101, 7).Hero(9003, 103, 20).Hero(9004, 107, 12).Hero(9005, 112, 15).Apply();
    state.FieldTeam({{9002, 101}});
    host = Open<HeroListHost>();
    ASSERT_NE(host, nullptr);
  }
  UICharaterList& H() { return *host->_list; }
  UICharaterList_Vertical& V() { return *host->_vlist; }
  void SetupH(Kind kind) {
    UICharaterList::OnClick click = [this](Hero h) { clicked.push_back(h ? h->TableIndex() : 0); };
    H().Setup(engine::AnyList{kind, click, engine::Any(), engine::Any(), true});
    Tick(2);
  }

  HeroListHost* host = nullptr;
  Indexes clicked;
};

TEST_F(HeroListTest, HorizontalRowsByKindAndOption) {
  struct Case {
    const char* name;
    Kind kind;
    std::function<void(VORN::cFilterOption&)> option;
    Indexes rows;
  };
  const Case cases[] = {
      // Team first, then COLLECT > RECRUIT > NORMAL by level; the not owned
      // after them, grouped alike by their creation level.
      {"default", Kind::Normal, {}, {101, 105, 112, 107, 103, 106, 108, 110, 104, 109, 102}},
      {"no kind filter drops the grouping", Kind::Normal,
       [](VORN::cFilterOption& o) { o.classificationFilterOptions.Set(VORN::eNetCharacterType::NONE, true); },
       {101, 105, 103, 112, 107, 106, 108, 110, 104, 109, 102}},
      {"no order: job, then index", Kind::Normal, [](VORN::cFilterOption& o) { o.levelOrder = false; },
       {101, 112, 107, 105, 103, 106, 108, 104, 110, 102, 109}},
      {"ascending level", Kind::Normal, [](VORN::cFilterOption& o) { o.ascending = true; },
       {101, 107, 112, 105, 103, 108, 106, 104, 110, 102, 109}},
      {"owned only in Have", Kind::Have, {}, {101, 105, 112, 107, 103}},
      {"wizards only", Kind::Normal,
       [](VORN::cFilterOption& o) {
         for (auto job : {VORN::eJobType::FIGHTER, VORN::eJobType::SCOUT, VORN::eJobType::MUSKETEER,
                          VORN::eJobType::WARLOCK})
           o.jobFilterOptions.Set(job, false);
       },
       {107, 102}},
      {"not owned off", Kind::Normal, [](VORN::cFilterOption& o) { o.includeUnOwnedCharacters = false; },
       {101, 105, 112, 107, 103}},
      // Scoutable COLLECT heroes not owned, by shop category then index.
      {"scouting", Kind::ScoutCharacter, {}, {108, 111, 106}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    H().filterOption()->ResetOptionValue();
    H().filterOption()->levelOrder = true;
    H().filterOption()->classificationFilterOptions.Set(VORN::eNetCharacterType::NONE, false);
    if (c.option) c.option(*H().filterOption());
    SetupH(c.kind);
    EXPECT_EQ(RowIndexes(H()), c.rows);
    EXPECT_EQ(Shown(H()._btnFilter.Get()), c.kind != Kind::ScoutCharacter);
    EXPECT_EQ(Text(H()._txtCharacterListSize.Get()), "5 / 11");
  }
}

TEST_F(HeroListTest, BattlePowerOrderKeepsTheGroupsAndLeavesTiesOpen) {
  H().filterOption()->levelOrder = false;
  H().filterOption()->battlePowerOrder = true;
  SetupH(Kind::Normal);
  // Every hero of this pack has the same battle power: within each group
  // any order is right.
  const Indexes rows = RowIndexes(H());
  ASSERT_EQ(rows.size(), 11u);
  const std::vector<std::set<int64_t>> groups = {{101}, {105, 112, 107}, {103}, {106, 108}, {110, 104}, {109, 102}};
  size_t at = 0;
  for (const auto& group : groups) {
    std::set<int64_t> seen(rows.begin() + static_cast<std::ptrdiff_t>(at),
                           rows.begin() + static_cast<std::ptrdiff_t>(at + group.size()));
    EXPECT_EQ(seen, group) << "group starting at row " << at;
    at += group.size();
  }
}

TEST_F(HeroListTest, VerticalDailyPutsTheLimitHeroesFirstAndPassesTheLimits) {
  UICharaterList_Vertical::OnClick click = [this](Hero h) { clicked.push_back(h ? h->TableIndex() : 0); };
  V().Setup(engine::AnyList{Kind::Daily, click, false, int64_t{7}, true});
  Tick(2);
  // The limit group 7 is its first run of records: 103 and 106, not 108.
  EXPECT_EQ(*V().limitList(), (Indexes{103, 106}));
  EXPECT_EQ(RowIndexes(V()), (Indexes{103, 101, 105, 112, 107}));
  const auto& row = V().ItemSetupArgList().front();
  ASSERT_EQ(row.size(), 5u);
  Indexes passed;
  ASSERT_TRUE(row[4].TryGet(passed));
  EXPECT_EQ(passed, (Indexes{103, 106}));
  // Without the team panel a later filtering without a limit index starts
  // from a new empty list: no hero is put first or dimmed for a limit.
  V().Filtering(int64_t{0});
  EXPECT_TRUE(V().limitList()->empty());
  EXPECT_EQ(RowIndexes(V()), (Indexes{101, 105, 112, 107, 103}));
  ASSERT_TRUE(V().ItemSetupArgList().front()[4].TryGet(passed));
  EXPECT_TRUE(passed.empty());
  // Daily refuses a hero not owned.
  EXPECT_FALSE(V().SetSelectedChar(VORN::cCharacterData::Make(0, 1, 106)));
  EXPECT_EQ(V().SelectedCharData(), nullptr);
}

TEST_F(HeroListTest, GuildBattleListPutsHeroesOfOtherDecksLast) {
  for (auto [slot, uid] : {std::pair<uint8_t, uint64_t>{110, 9001}, {111, 9003}}) {
    auto deck = std::make_shared<VORN::NetPacket::sNetDeckInfoT>();
    deck->Slot = slot;
    auto member = std::make_shared<VORN::NetPacket::sNetDeckCharInfoT>();
    member->CharUid = uid;
    deck->CharInfo.push_back(member);
    dm->ApplySlotDeck(deck);
  }
  V().SetupFreeSetCharacterList(engine::AnyList{Kind::GuildBattle, UICharaterList_Vertical::OnClick{},
                                                VORN::eNetDeckContentType::GUILD_BATTLE_1});
  Tick(2);
  EXPECT_EQ(RowIndexes(V()), (Indexes{105, 112, 107, 101, 103}));
  VORN::eNetDeckContentType slot{};
  ASSERT_TRUE(V().ItemSetupArgList().front()[4].TryGet(slot));
  EXPECT_EQ(slot, VORN::eNetDeckContentType::GUILD_BATTLE_1);
}

TEST_F(HeroListTest, OwnedOnlyKindsRefuseHeroesNotOwned) {
  SetupH(Kind::Have);
  const Hero stranger = VORN::cCharacterData::Make(0, 1, 106);
  H().OnClick_Selected(stranger);
  EXPECT_EQ(H().SelectedCharData(), nullptr);
  EXPECT_TRUE(clicked.empty());
  H().OnClick_Selected(dm->GetHaveCharacterData(9001));
  EXPECT_EQ(clicked, (Indexes{105}));
  // In Normal the same stranger is taken.
  SetupH(Kind::Normal);
  EXPECT_TRUE(H().SetSelectedChar(stranger));
  EXPECT_EQ(H().SelectedCharIndex(), 106);
}

TEST_F(HeroListTest, FilterPopupWritesKindsIntoTheListsOptionAndAppliesANewOne) {
  SetupH(Kind::Normal);
  const auto before = H().filterOption();
  ASSERT_TRUE(Click(H()._btnFilter.Get()));
  Tick(3);
  auto* popup = VORN::UIManager::GetWindow<UIPopup_CharacterListFilter>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(IsOpen<UIPopup_CharacterListFilter>());
  EXPECT_TRUE(popup->_tglLevelDescending->isOn());
  // A kind toggle writes into the list's own option before any Apply.
  popup->_tglClassificationNormal->SetIsOn(false);
  EXPECT_FALSE(before->Kind(VORN::eNetCharacterType::NORMAL));
  // The no-kind toggle clears the three kinds, silently for their toggles.
  popup->_tglClassificationNone->SetIsOn(true);
  EXPECT_TRUE(before->Kind(VORN::eNetCharacterType::NONE));
  EXPECT_FALSE(before->Kind(VORN::eNetCharacterType::COLLECT));
  EXPECT_FALSE(popup->_tglClassificationCollect->isOn());
  // Turning a kind on again switches the no-kind toggle off.
  popup->_tglClassificationCollect->SetIsOn(true);
  EXPECT_FALSE(popup->_tglClassificationNone->isOn());
  EXPECT_FALSE(before->Kind(VORN::eNetCharacterType::NONE));
  // Reset restores the defaults in the toggles only; the rows stay.
  const Indexes rows = RowIndexes(H());
  ASSERT_TRUE(Click(popup->_btnReset.Get()));
  EXPECT_TRUE(popup->_tglClassificationNormal->isOn());
  EXPECT_TRUE(popup->_tglClassificationRecurit->isOn());
  EXPECT_FALSE(popup->_tglClassificationNone->isOn());
  EXPECT_EQ(RowIndexes(H()), rows);
  // Apply with only the battle-power toggle and COLLECT: a new option.
  popup->_tglClassificationNormal->SetIsOn(false);
  popup->_tglClassificationRecurit->SetIsOn(false);
  popup->_tglLevelDescending->SetIsOn(false);
  popup->_tglBattlePowerDescending->SetIsOn(true);
  ASSERT_TRUE(Click(popup->_btnApply.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_CharacterListFilter>());
  EXPECT_NE(H().filterOption(), before);
  EXPECT_TRUE(H().filterOption()->battlePowerOrder);
  EXPECT_FALSE(H().filterOption()->levelOrder);
  EXPECT_TRUE(H().filterOption()->useOwnCharacterTab);
  const Indexes applied = RowIndexes(H());
  EXPECT_EQ(std::set<int64_t>(applied.begin(), applied.end()), (std::set<int64_t>{105, 107, 112, 106, 108}));
}

TEST_F(HeroListTest, EquipKindMovesANotOwnedSelectionToTheFirstHero) {
  SetupH(Kind::Normal);
  int notified = 0;
  auto watch = H().onUpdateSelectedCharData()->Subscribe([&notified](const Hero&) { ++notified; });
  notified = 0;
  const Hero stranger = H().ItemSetupArgList()[8][0].GetOr<Hero>(nullptr);
  ASSERT_EQ(stranger->TableIndex(), 104);
  EXPECT_TRUE(H().SetSelectedChar(stranger));
  EXPECT_TRUE(H().SetSelectedChar(stranger));
  EXPECT_EQ(notified, 1) << "the same selection set again notifies nothing";
  // Scrolled away from the start: the way back takes 0.2 s.
  H().ScrollToCell(6, 0.0f);
  Tick(2);
  ASSERT_GE(H().viewStartIndex, 1);
  clicked.clear();
  H().model().Type->SetValue(Kind::Equip);
  Advance(0.15f);
  EXPECT_TRUE(clicked.empty()) << "still scrolling after 0.15 s";
  Advance(0.15f);
  EXPECT_EQ(clicked, (Indexes{101}));
  EXPECT_EQ(H().SelectedCharIndex(), 101);
  // From the start the way is 0.1 s; an owned selection stays put.
  H().model().Type->SetValue(Kind::Normal);
  H().SetSelectedChar(stranger);
  H().ScrollToCell(0, 0.0f);
  Tick(2);
  clicked.clear();
  H().model().Type->SetValue(Kind::Equip);
  Advance(0.15f);
  EXPECT_EQ(clicked, (Indexes{101}));
  clicked.clear();
  H().model().Type->SetValue(Kind::Normal);
  H().model().Type->SetValue(Kind::Equip);
  Advance(0.3f);
  EXPECT_TRUE(clicked.empty()) << "an owned selection is kept";
}

// Any mix of heroes and missing ones: the rows come out ordered under the
// comparison, the missing ones after every hero.
TEST_F(HeroListTest, SortedRowsFollowTheComparisonAndKeepMissingHeroesOut) {
  runtime::Random random(20261230);
  const int64_t indexes[] = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};
  for (int round = 0; round < 200; ++round) {
    std::vector<Hero> heroes;
    const int n = random.Next(0, 40);
    for (int i = 0; i < n; ++i) {
      if (random.Next(0, 6) == 0) {
        heroes.push_back(nullptr);
        continue;
      }
      heroes.push_back(VORN::cCharacterData::Make(static_cast<uint64_t>(random.Next(0, 3)), random.Next(1, 40),
                                                  indexes[random.Next(0, 12)]));
    }
    VORN::HeroSortInputs in;
    in.isCharNoneType = random.Next(0, 2) == 0;
    in.orderType = random.Next(0, 3);
    in.ascending = random.Next(0, 2) == 0;
    in.useCharacterSort = random.Next(0, 2) == 0;
    const auto missing = std::count(heroes.begin(), heroes.end(), nullptr);
    VORN::SortHeroes(heroes, in);
    const auto present = heroes.size() - static_cast<size_t>(missing);
    for (size_t i = 0; i < heroes.size(); ++i) ASSERT_EQ(heroes[i] == nullptr, i >= present) << "round " << round;
    for (size_t i = 1; i < present; ++i)
      ASSERT_LE(VORN::CompareHeroes(*heroes[i - 1], *heroes[i], in), 0) << "round " << round << " row " << i;
  }
}

// The entry that only holds a list's parts, copied from the boot's template:
// its list recycles hero cells, so rows handed to it show heroes.
TEST_F(HeroListTest, ListEntryFromItsTemplateShowsHeroCells) {
  auto* made = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_CharacterList_New"));
  ASSERT_NE(made, nullptr) << "the boot registers no template for the entry";
  engine::GameObject* go = engine::GameObject::Instantiate(made, host->transform());
  auto* entry = go ? go->GetComponent<VORN::UIEntry_CharacterList_New>() : nullptr;
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->_btnFilter, nullptr);
  ASSERT_NE(entry->_txtCharacterListSize, nullptr);
  ASSERT_NE(entry->_scrollRect, nullptr);
  entry->Setup(std::nullopt);
  V().Setup(engine::AnyList{Kind::Have, VORN::UICharaterList_Vertical::OnClick{}, false, int64_t{0}, false});
  entry->_scrollRect->InitItemSetupArguments(V().ItemSetupArgList(), 0);
  Tick(2);
  Indexes shown;
  for (const auto& slot : entry->_scrollRect->ViewItemList())
    if (auto* cell = dynamic_cast<VORN::UISlot_CharacterItem*>(slot.Get()); cell && cell->CharData())
      shown.push_back(cell->CharData()->TableIndex());
  const Indexes rows = RowIndexes(V());
  ASSERT_FALSE(shown.empty());
  ASSERT_LE(shown.size(), rows.size());
  EXPECT_EQ(shown, Indexes(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(shown.size())));
}

}  // namespace
}  // namespace screentest
