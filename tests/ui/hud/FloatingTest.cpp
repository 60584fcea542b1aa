// The floating layer over the pawns: per-pawn limits, running totals, buff
// text spacing, the view test, filters, and that every entry always sits in
// exactly one place however hits, returns, clears and disappearances mix.
#include <gmock/gmock.h>

#include <climits>
#include <random>

#include "engine/ui/RectTransform.h"
#include "support/HudFixture.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/floating/UISystem_Floating.h"

namespace hudtest {
namespace {

using VORN::eFloatingType;
using VORN::eTeamTags;
using VORN::UIEntry_FloatingDamageInfo;
using VORN::UISystem_Floating;
using Holder = VORN::UIEntry_FloatingInfo::Holder;

// These are bits of one option value: they are combined with | and can be set independently.
// Individual governs heals and buff texts, concurrent turns separate damage numbers into a running
// total.
constexpr int32_t kIndividual = static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_FLOATING_INDIVIDUAL);
constexpr int32_t kConcurrent = static_cast<int32_t>(VORN::eOptionGraphic_2::GRAPHIC_FLOATING_CONCURRENT);

class hud_floating : public HudFixture {
 protected:
  void SeedTables() override {
    SeedTable(VORN::TableManager::skillAbilityTable(),
              R"([{"SKILL_ABILITY_INDEX":1,"ABILITY_BUFF_TYPE":"BUFF","HUD_NAME_STRKEY":"BUFF_A"},
                  {"SKILL_ABILITY_INDEX":2,"ABILITY_BUFF_TYPE":"DEBUFF","HUD_NAME_STRKEY":"BUFF_B"},
                  {"SKILL_ABILITY_INDEX":3,"ABILITY_BUFF_TYPE":"BUFF","HUD_NAME_STRKEY":"BUFF_C"}])");
    SeedTable(VORN::TableManager::stanceBasicTable(), R"([{"STANCE_INDEX":55,"HUD_INFO_Y":40}])");
  }
  void RegisterTemplates() override {
    // The type is registered before its window template, and both before a test opens the window
    // by its type.
    engine::TypeRegistry::Register<UIPanel_SavingMode>();
    VORN::RegisterWindowTemplate<UIPanel_SavingMode>();
  }
  void SetUp() override {
    HudFixture::SetUp();
    // The layer comes up some frames after the base set-up, so it is polled for up to ten. Every
    // test uses the pointer without checking it, which is why a missing layer stops the set-up
    // here, with the logs printed.
    for (int i = 0; i < 10 && !UISystem_Floating::Instance(); ++i) Tick();
    layer = UISystem_Floating::Instance();
    ASSERT_NE(layer, nullptr) << ::testing::PrintToString(logs);
    SetGraphic2(kIndividual);
    target = Node(engine::Vector3(0, 0, 20));
    // The cap is static and outlives a fixture. It is put back both here and in TearDown, so the
    // test that lowers it to 2 cannot starve the pools of another.
    UISystem_Floating::SetPoolCap(UISystem_Floating::kDefaultPoolCap);
  }
  void TearDown() override {
    UISystem_Floating::SetPoolCap(UISystem_Floating::kDefaultPoolCap);
    HudFixture::TearDown();
  }
  // Without a transform of its own a hit lands on the shared target, straight ahead of the camera.
  // The table index stands for the character's table row: 1 is an ordinary one, and the visibility
  // test passes 999 instead.
  void Hit(int32_t pawnId, int32_t value, bool firstAttack = false, engine::Transform* on = nullptr,
           int64_t tableIndex = 1) {
    bus->OnFloatingDamageInfo(pawnId, on ? on : target, tableIndex, value, eFloatingType::COMMON, eTeamTags::RedTeam,
                              false, firstAttack);
  }
  void Heal(int32_t pawnId, int32_t value, eFloatingType type = eFloatingType::HP_HEAL) {
    bus->OnFloatingHealInfo(pawnId, target, 1, value, type, eTeamTags::BlueTeam);
  }
  void Buff(int32_t pawnId, int64_t ability, bool show = true, int64_t tableIndex = 1) {
    auto data = std::make_shared<VORN::cBuffAddEvent>();
    data->pawnId = pawnId;
    data->buffData._abilityIdx = ability;
    data->isShowFloating = show;
    bus->OnFloatingBuffInfo(pawnId, target, tableIndex, data);
  }
  // Entries of a kind showing (set up and active).
  template <class T>
  int Showing() const {
    int n = 0;
    for (auto* e : layer->AllEntries())
      if (dynamic_cast<T*>(e) && !e->IsEmpty() && e->CachedGameObject()->activeSelf()) ++n;
    return n;
  }
  // Damage and heal numbers share the rising base class, so one cast covers both. Entries of other
  // kinds, such as plates, give an empty string.
  static std::string TextOf(const VORN::UIEntry_FloatingInfo* e) {
    if (auto* d = dynamic_cast<const VORN::UIEntry_FloatingRisingInfo*>(e)) return d->_txtDamage->text();
    if (auto* b = dynamic_cast<const VORN::UIEntry_FloatingBuffInfo*>(e)) return b->_textAuraName->text();
    return {};
  }
  // CheckOwnership returns an empty string when each entry sits in exactly one place, and
  // otherwise a description of the fault, which goes into the failure message along with the step.
  void ExpectOwned(const std::string& step = {}) {
    const std::string fault = layer->CheckOwnership();
    EXPECT_TRUE(fault.empty()) << step << ": " << fault;
  }

  UISystem_Floating* layer = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(hud_floating, TheLimitKeepsThreeNumbersAPawnAndOlderOnesRiseAndShrink) {
  for (int i = 1; i <= 5; ++i) Hit(42, i * 10);
  const auto* queue = layer->DamageQueue(42);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->count, 3);
  EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 3);
  // The fourth hit made a fourth entry; the fifth took the one the fourth freed.
  EXPECT_EQ(layer->MadeDamageCount(), 4);
  EXPECT_EQ(layer->FreeDamageCount(), 1);
  // Oldest first: 30 rose twice, 40 once, 50 not yet.
  std::vector<std::string> texts;
  std::vector<float> rises;
  // The links run from the oldest entry at the head to the newest at the tail. Each newer hit
  // lifts the ones before it by 30, so with three kept the heights are 60, 30 and 0.
  for (auto* e = queue->head; e; e = e->nextLink) {
    texts.push_back(TextOf(e));
    rises.push_back(static_cast<UIEntry_FloatingDamageInfo*>(e)->nextHeight());
  }
  EXPECT_THAT(texts, ::testing::ElementsAre("30", "40", "50"));
  EXPECT_THAT(rises, ::testing::ElementsAre(60.0f, 30.0f, 0.0f));
  Tick(20);  // the rise takes 0.2 s
  auto* oldest = static_cast<UIEntry_FloatingDamageInfo*>(queue->head);
  // The rise and the shrinking apply to the inner uiParent and not to the entry's own transform,
  // which follows the target on screen. Keeping them apart lets a number rise while its target
  // moves.
  EXPECT_FLOAT_EQ(oldest->uiParent()->transform()->localPosition().y, 60.0f);
  EXPECT_FLOAT_EQ(oldest->uiParent()->transform()->localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(static_cast<UIEntry_FloatingDamageInfo*>(queue->tail)->uiParent()->transform()->localScale().x, 1.0f);
  ExpectOwned();
  // The clips end (1 s): every number goes back and the queue goes.
  Advance(1.1f);
  // The queue is removed with its last entry, so a pawn without numbers has a null queue and not
  // an empty one. Callers have to check for that.
  EXPECT_EQ(layer->DamageQueue(42), nullptr);
  EXPECT_EQ(layer->FreeDamageCount(), 4);
  ExpectOwned("after the clips");
}

TEST_F(hud_floating, ALimitBelowZeroCountsAsZeroAndShowsNothing) {
  // A negative limit must be raised to zero before it is compared with the queue's count. Taken as
  // it is, or turned into an unsigned number, it could let every hit through.
  VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(R"({"_damageFloatingLimit":-4})"));
  Hit(42, 10);
  Hit(42, 20);
  EXPECT_EQ(layer->DamageQueue(42), nullptr);
  EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 0);
  ExpectOwned();
}

TEST_F(hud_floating, ConcurrentModeShowsOneRunningTotalThatAFirstAttackRestarts) {
  SetGraphic2(kIndividual | kConcurrent);
  // The first-attack flag sets the total to the hit's own value instead of adding: 100 starts the
  // sum, 50 makes it 150, and the flagged 30 further down leaves 30. The record is fetched again
  // after that hit, since a restart may replace it.
  Hit(42, 100, true);
  Hit(42, 50);
  const auto* record = layer->SingleDamage(42);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->_totalDamage, 150);
  EXPECT_EQ(TextOf(record->_floating), "150");
  EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 1);
  EXPECT_EQ(layer->DamageQueue(42), nullptr) << "totals neither queue nor rise";
  Hit(42, 30, true);
  record = layer->SingleDamage(42);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->_totalDamage, 30);
  EXPECT_EQ(TextOf(record->_floating), "30");
  EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 1);
  ExpectOwned();

  // The clip ends: the entry hides and stays with its total, then shows again.
  Advance(1.1f);
  EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 0);
  // A total whose clip has ended is hidden but still owned by its record, not returned to the
  // pool. That is how the next plain hit can go on from 30 to 35.
  EXPECT_EQ(layer->SingleDamage(42)->_floating->holder, Holder::Held);
  Hit(42, 5);
  EXPECT_EQ(TextOf(layer->SingleDamage(42)->_floating), "35");
  ExpectOwned("hidden and shown again");

  // The total saturates instead of overflowing.
  Hit(43, INT32_MAX - 10, true);
  Hit(43, 100);
  EXPECT_EQ(layer->SingleDamage(43)->_totalDamage, INT32_MAX);
}

TEST_F(hud_floating, RunningTotalsOfGonePawnsAreDroppedAndTheirEntriesPooled) {
  SetGraphic2(kConcurrent);
  const struct {
    const char* how;
    std::function<void(VORN::EventManager&, int32_t)> gone;
  } cases[] = {
      {"monster", [](VORN::EventManager& b, int32_t id) { b.OnMonsterDisappearEvent(id, nullptr); }},
      {"other player", [](VORN::EventManager& b, int32_t id) { b.OnOtherCharacterDisappearEvent(id, nullptr); }},
      {"plate dismissed", [](VORN::EventManager& b, int32_t id) { b.OnFloatingCharacterInfoDisappear(id); }},
      {"clear all", [](VORN::EventManager& b, int32_t) { b.OnCallEvent(VORN::eEventType::CLEAR_ALL_FLOATING); }},
  };
  // Every case uses pawn 42 again and starts with a first attack, so a record left by the case
  // before would show. Free entries equal to made ones prove that the entry went back to its pool
  // and was not merely hidden.
  for (const auto& c : cases) {
    Hit(42, 10, true);
    ASSERT_NE(layer->SingleDamage(42), nullptr) << c.how;
    c.gone(*bus, 42);
    EXPECT_EQ(layer->SingleDamage(42), nullptr) << c.how;
    EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 0) << c.how;
    EXPECT_EQ(layer->FreeDamageCount(), layer->MadeDamageCount()) << c.how;
    ExpectOwned(c.how);
  }
}

TEST_F(hud_floating, HealNumbersNeedTheIndividualOptionAndAReinforceRiseShowsNothing) {
  SetGraphic2(0);
  Heal(7, 300);
  EXPECT_EQ(Showing<VORN::UIEntry_FloatingHealInfo>(), 0);
  Hit(42, 10);
  EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 1) << "damage shows without the option";
  Buff(7, 1);
  EXPECT_EQ(layer->BuffInfo(7), nullptr);

  SetGraphic2(kIndividual);
  Heal(7, 300);
  ASSERT_NE(layer->HealQueue(7), nullptr);
  EXPECT_EQ(TextOf(layer->HealQueue(7)->head), "300");
  // The reinforce entry has no number but still takes a place in the queue, behind the 300, and
  // ends much sooner. Returning an entry must therefore unlink that very entry: simply taking the
  // head would remove the 300, which is still showing.
  Heal(7, 0, eFloatingType::REINFORCE_HEAL);
  EXPECT_EQ(layer->HealQueue(7)->count, 2);
  const int pooled = layer->FreeHealCount();
  Tick(7);  // 100 ms
  EXPECT_EQ(layer->FreeHealCount(), pooled + 1);
  EXPECT_EQ(TextOf(layer->HealQueue(7)->head), "300") << "exactly the entry that ended went back";
  ExpectOwned();
}

TEST_F(hud_floating, ThreeBuffTextsForOnePawnShowAtZeroThreeQuartersAndOneAndAHalfSeconds) {
  const float start = Realtime();
  Buff(7, 1);
  Buff(7, 2);
  Buff(7, 3);
  // The first text shows at once and does not count as waiting; only the other two do.
  EXPECT_EQ(layer->WaitingBuffCount(7), 2u);
  std::vector<std::pair<std::string, float>> shown;
  std::string last;
  for (int frame = 0; frame < 150; ++frame) {
    const auto* entry = layer->BuffInfo(7);
    const std::string text = entry ? TextOf(entry) : std::string();
    // A text is recorded only when it differs from that of the frame before, so each showing gives
    // one pair with its start time. A frame without an entry resets last to empty.
    if (!text.empty() && text != last) shown.emplace_back(text, Realtime() - start);
    last = text;
    Tick();
  }
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].first, "BUFF_A");
  EXPECT_EQ(shown[1].first, "BUFF_B");
  EXPECT_EQ(shown[2].first, "BUFF_C");
  EXPECT_NEAR(shown[0].second, 0.0f, 1e-4f);
  // Texts can change only at a frame, so a start may fall up to a frame after its exact time. The
  // tolerance of one and a half frames allows for that and for rounding.
  EXPECT_NEAR(shown[1].second, 0.75f, 1.5f * kDt);
  EXPECT_NEAR(shown[2].second, 1.5f, 1.5f * kDt);
  EXPECT_EQ(layer->WaitingBuffCount(7), 0u);
  ExpectOwned();
}

TEST_F(hud_floating, ABuffWithoutItsAbilityRecordLogsAndShowsNothing) {
  // The seeded table ends at ability 3. A missing record must be found before an entry is taken
  // from the pool, otherwise an entry without text would be left over.
  Buff(7, 404);
  EXPECT_EQ(layer->BuffInfo(7), nullptr);
  EXPECT_EQ(Showing<VORN::UIEntry_FloatingBuffInfo>(), 0);
  EXPECT_EQ(CountErrors("no skill ability record 404"), 1u);
  Buff(8, 1, false);
  EXPECT_EQ(layer->BuffInfo(8), nullptr) << "a buff without its show flag";
  ExpectOwned();
}

TEST_F(hud_floating, InvisibleCharactersAndThePowerSavingScreenGetNothing) {
  Hit(42, 10, false, nullptr, 999);
  Buff(42, 1, true, 999);
  bus->OnFloatingHealInfo(42, target, 999, 5, eFloatingType::HP_HEAL, eTeamTags::BlueTeam);
  auto* invisible = MakePawn(50, engine::Vector3(0, 0, 10), 999);
  bus->OnFloatingCharacterInfo(invisible, false);
  // The counts are of entries ever made, not of those showing. Zero proves that the filters act
  // before an entry is created, so filtered events cost no pool space.
  EXPECT_EQ(layer->MadeDamageCount() + layer->MadeBuffCount() + layer->MadeHealCount(), 0);
  EXPECT_FALSE(layer->HasCharacterFloating(50));

  VORN::UIManager::OpenWindow<UIPanel_SavingMode>();
  Tick(3);
  // Opening takes a few frames, and the layer holds back only while the window is really enabled.
  // The assertion separates a window that failed to open from a filter that failed to act.
  ASSERT_TRUE(VORN::UIManager::IsEnableWindowType(&UIPanel_SavingMode::StaticType()))
      << VORN::UIManager::HasOpenWindow(&UIPanel_SavingMode::StaticType()) << " complete " << VORN::UIManager::IsCompleteOpenWindow() << " loaded " << (VORN::UIManager::GetWindow(&UIPanel_SavingMode::StaticType()) != nullptr) << " alpha " << VORN::UIManager::CanvasAlpha()
      << ::testing::PrintToString(logs);
  Hit(42, 10);
  Heal(42, 10);
  Buff(42, 1);
  EXPECT_EQ(layer->MadeDamageCount() + layer->MadeBuffCount() + layer->MadeHealCount(), 0);
  VORN::UIManager::CloseWindow<UIPanel_SavingMode>(false);
  Tick(3);
  Hit(42, 10);
  EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 1);
}

TEST_F(hud_floating, TheViewTestRunsEveryTenFramesOnTheConeAndThirtyUnitsFromTheLeader) {
  // The leader stands at (0, 0, 100); the camera at the origin looks along +z.
  world.leader->transform()->SetPosition(engine::Vector3(0, 0, 100));
  // This node is level with the leader and exactly 30 units to the side, which still counts as in
  // range. One unit more is out.
  engine::Transform* near = Node(engine::Vector3(30, 0, 100));  // 30 units: shown
  Hit(1, 10, false, near);
  auto* entry = layer->DamageQueue(1)->head;
  EXPECT_TRUE(entry->uiParent()->activeSelf());
  // 31 units: hidden, but only from the next tenth frame on.
  near->SetPosition(engine::Vector3(31, 0, 100));
  // The view test ran once at set-up and runs again after ten frames, so for nine frames the
  // number stays visible although its target has moved out of range.
  Tick(9);
  EXPECT_TRUE(entry->uiParent()->activeSelf());
  Tick(1);
  EXPECT_FALSE(entry->uiParent()->activeSelf());
  // Behind the camera: hidden at set-up.
  Hit(2, 10, false, Node(engine::Vector3(0, 0, -5)));
  // A hidden number still has its entry and its place in the pawn's queue; only uiParent is
  // inactive. Limits and clip ends therefore apply to numbers nobody sees.
  EXPECT_FALSE(layer->DamageQueue(2)->head->uiParent()->activeSelf());
  // Without a zone world nothing is visible.
  world.present = false;
  Hit(3, 10, false, Node(engine::Vector3(0, 0, 20)));
  EXPECT_FALSE(layer->DamageQueue(3)->head->uiParent()->activeSelf());
}

TEST_F(hud_floating, NumbersFollowTheirTargetOnScreenAndAStanceLiftsThem) {
  engine::Transform* a = Node(engine::Vector3(2, 1, 20));
  Hit(1, 10, false, a);
  auto* plain = layer->DamageQueue(1)->head;
  // Index 1 in the user pawn data belongs to pawn kLeaderPawnId + 1. All three numbers hang on the
  // same node, so any difference in height comes from the stance alone.
  dm->UserPawnDatas()[1]->SetupStanceIndex(55);
  Hit(kLeaderPawnId + 1, 10, false, a);
  auto* lifted = layer->DamageQueue(kLeaderPawnId + 1)->head;
  // A stance the table does not know lifts nothing.
  dm->UserPawnDatas()[2]->SetupStanceIndex(77);
  Hit(kLeaderPawnId + 2, 10, false, a);
  auto* unknown = layer->DamageQueue(kLeaderPawnId + 2)->head;
  Tick();
  const engine::Vector3 p = plain->CachedTransform()->localPosition();
  const engine::Vector3 q = lifted->CachedTransform()->localPosition();
  EXPECT_FLOAT_EQ(q.y - p.y, 40.0f);
  EXPECT_FLOAT_EQ(q.x, p.x);
  EXPECT_FLOAT_EQ(unknown->CachedTransform()->localPosition().y, p.y);
  // Moving the target moves the number the same frame.
  a->SetPosition(engine::Vector3(-2, 1, 20));
  Tick();
  EXPECT_LT(plain->CachedTransform()->localPosition().x, p.x);
  // A gone target hands the number back at the next camera update.
  engine::Object::DestroyImmediate(a->gameObject());
  Tick();
  EXPECT_EQ(layer->DamageQueue(1), nullptr);
  EXPECT_EQ(layer->FreeDamageCount(), 3);
  ExpectOwned();
}

// The lift follows the stance table as it is when the number is placed, for
// each of many stances in turn.
TEST_F(hud_floating, AStancesLiftIsTheStanceTablesAsItStandsNow) {
  engine::Transform* a = Node(engine::Vector3(2, 1, 20));
  // Two numbers are placed on the same node, one for a pawn without a stance and one for a pawn
  // with it, and their difference in height is the lift. The tail is used because numbers from
  // earlier calls may still be queued in front of the newest.
  const auto lift = [&](int64_t stance) {
    Hit(1, 10, false, a);
    auto* plain = layer->DamageQueue(1)->tail;
    dm->UserPawnDatas()[1]->SetupStanceIndex(stance);
    Hit(kLeaderPawnId + 1, 10, false, a);
    auto* lifted = layer->DamageQueue(kLeaderPawnId + 1)->tail;
    Tick();
    return lifted->CachedTransform()->localPosition().y - plain->CachedTransform()->localPosition().y;
  };
  const struct {
    const char* rows;  // nullptr: the table as it was
    int64_t stance;
    // The rows run in order and build on each other. Stance 55 goes from 40 to 25 and then to 0
    // when its row is gone, while 77 goes from 0 to 10 once it has a row. A lift remembered from
    // an older table, found or not found, would fail here.
    float lift;
  } steps[] = {
      {nullptr, 55, 40.0f},
      {nullptr, 77, 0.0f},
      {R"([{"STANCE_INDEX":55,"HUD_INFO_Y":25},{"STANCE_INDEX":77,"HUD_INFO_Y":10}])", 55, 25.0f},
      {nullptr, 77, 10.0f},
      {R"([{"STANCE_INDEX":77,"HUD_INFO_Y":10}])", 55, 0.0f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.stance);
    if (step.rows) SeedTable(VORN::TableManager::stanceBasicTable(), step.rows);
    EXPECT_FLOAT_EQ(lift(step.stance), step.lift);
  }
  std::string rows = "[";
  for (int64_t k = 0; k < 12; ++k)
    rows += (k ? "," : "") + std::string(R"({"STANCE_INDEX":)") + std::to_string(100 + k) + R"(,"HUD_INFO_Y":)" +
            std::to_string(k + 1) + "}";
  SeedTable(VORN::TableManager::stanceBasicTable(), rows + "]");
  // Twelve stances with lifts 1 to 12 are asked for twice. In the second round each one returns
  // after eleven others, so a lookup that mixes up or wrongly overwrites remembered stances gives
  // a wrong lift.
  for (int round = 0; round < 2; ++round)
    for (int64_t k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(lift(100 + k), static_cast<float>(k + 1)) << round << " " << k;
}

// A value of zero is decided first, whatever the type: the blue side dodges and the red side is
// missed. Only other values look at the type, and the side then picks the hit or the attack clip.
TEST_F(hud_floating, ClipsByKindAndSide) {
  const struct {
    int64_t value;
    eFloatingType type;
    eTeamTags tag;
    const char* clip;
  } cases[] = {
      {0, eFloatingType::COMMON, eTeamTags::BlueTeam, "ANIM_Dodge"},
      {0, eFloatingType::SKILL, eTeamTags::RedTeam, "ANIM_Miss"},
      {5, eFloatingType::COMMON, eTeamTags::BlueTeam, "ANIM_Hit"},
      {5, eFloatingType::SHARE, eTeamTags::RedTeam, "ANIM_Attack"},
      {5, eFloatingType::COMMON_CRITICAL, eTeamTags::RedTeam, "ANIM_Attack(Critical)"},
      {5, eFloatingType::SKILL, eTeamTags::BlueTeam, "ANIM_Hit(Skill)"},
      {5, eFloatingType::SKILL_CRITICAL, eTeamTags::RedTeam, "ANIM_Attack(Skill_Critical)"},
      {5, eFloatingType::HP_HEAL, eTeamTags::RedTeam, "ANIM_HpHeal(Enemy)"},
      {5, eFloatingType::SP_HEAL, eTeamTags::RedTeam, "ANIM_SpHeal(Ally)"},
  };
  for (const auto& c : cases) EXPECT_EQ(UIEntry_FloatingDamageInfo::ClipName(c.value, c.type, c.tag), c.clip) << c.clip;
  bus->OnFloatingDamageInfo(42, target, 1, 0, eFloatingType::COMMON, eTeamTags::BlueTeam, false, false);
  auto* entry = static_cast<UIEntry_FloatingDamageInfo*>(layer->DamageQueue(42)->head);
  // A dodge has no number, so the text must be emptied. Entries are pooled, and the text of an
  // earlier hit would otherwise show during the clip.
  EXPECT_EQ(entry->_txtDamage->text(), "");
  EXPECT_TRUE(entry->_animation->state("ANIM_Dodge")->enabled);
}

TEST_F(hud_floating, PastThePoolCapAHitShowsNoNumberAndTheLogDoublesItsInterval) {
  UISystem_Floating::SetPoolCap(2);
  // Each hit goes to a different pawn, so no pawn reaches its own limit and frees an entry. Two
  // numbers use up the cap and the other eight hits are refused without disturbing them.
  for (int32_t pawn = 1; pawn <= 10; ++pawn) Hit(pawn, 10);
  EXPECT_EQ(layer->MadeDamageCount(), 2);
  EXPECT_EQ(Showing<UIEntry_FloatingDamageInfo>(), 2);
  // Eight not shown: logged at 1, 2, 4 and 8.
  size_t warnings = 0;
  for (const auto& line : errors) warnings += line.find("pool at its cap") != std::string::npos ? 1 : 0;
  EXPECT_EQ(warnings, 4u);
  ExpectOwned();
}

TEST_F(hud_floating, OnePlatePerPawnAndADismissedPlateGoesBack) {
  auto* near = MakePawn(21, engine::Vector3(0, 0, 10));
  auto* far = MakePawn(22, engine::Vector3(0, 0, 20));
  auto* none = MakePawn(0, engine::Vector3(0, 0, 5));
  bus->OnFloatingCharacterInfo(near, false);
  bus->OnFloatingCharacterInfo(far, false);
  bus->OnFloatingCharacterInfo(near, false);
  bus->OnFloatingCharacterInfo(none, false);
  EXPECT_TRUE(layer->HasCharacterFloating(21));
  EXPECT_TRUE(layer->HasCharacterFloating(22));
  EXPECT_FALSE(layer->HasCharacterFloating(0));
  // Four requests make two plates: the repeated one for pawn 21 finds its plate already there, and
  // pawn id 0 gets none.
  EXPECT_EQ(layer->MadeCharacterCount(), 2);
  Tick();  // a plate follows the dismissals from its first frame on
  bus->OnFloatingCharacterInfoDisappear(21);
  EXPECT_FALSE(layer->HasCharacterFloating(21));
  EXPECT_EQ(layer->FreeCharacterCount(), 1);
  ExpectOwned();
}

TEST_F(hud_floating, NameOptionsSwitchOwnAndOtherPlayersPlatesAndBarsSwitchEveryPlate) {
  auto* own = world.leader.Get();  // the player's own hero
  auto* other = MakePawn(60, engine::Vector3(0, 0, 30));
  bus->OnFloatingCharacterInfo(own, false);
  bus->OnFloatingCharacterInfo(other, false);
  // The plates are fetched once and the settings sent afterwards, so the test shows that plates
  // already on screen react to a change without being made again.
  auto* ownPlate = layer->CharacterInfo(own->GetPawnID());
  auto* otherPlate = layer->CharacterInfo(60);
  ASSERT_NE(ownPlate, nullptr);
  ASSERT_NE(otherPlate, nullptr);
  using S = VORN::eOptionGameSetting;
  const struct {
    S setting;
    bool ownName, otherName;
  } cases[] = {{S::PLAYERINFO_MY, true, false},
               {S::PLAYERINFO_OTHER_USER, false, true},
               {S::PLAYERINFO_ALLOFF, false, false},
               {S::PLAYERINFO_ALL, true, true}};
  for (const auto& c : cases) {
    bus->OnOptionGameSetting(c.setting);
    EXPECT_EQ(ownPlate->isNameActive(), c.ownName) << static_cast<int>(c.setting);
    EXPECT_EQ(otherPlate->isNameActive(), c.otherName) << static_cast<int>(c.setting);
  }
  bus->OnOptionGameSetting(S::HERO_HPBAR_OFF);
  EXPECT_FALSE(ownPlate->isHPBarActive());
  EXPECT_FALSE(otherPlate->isHPBarActive());
  bus->OnOptionGameSetting(S::HERO_HPBAR_ON);
  EXPECT_TRUE(otherPlate->isHPBarActive());
}

// A seeded mix of hits in both modes, heals, buffs, plates, returns by clip
// end, clears and disappearances: after each step every entry is in exactly
// one place.
TEST_F(hud_floating, EveryEntryIsInExactlyOnePlaceUnderARandomMix) {
  // The fixed seed makes a failing run repeatable, and the step number in the message tells where
  // to stop.
  std::mt19937 rng(20261229);
  std::vector<VORN::CharacterPawn*> pawns;
  for (int32_t id = 31; id <= 36; ++id) pawns.push_back(MakePawn(id, engine::Vector3(0, 0, 15)));
  for (int step = 0; step < 1500; ++step) {
    const int32_t pawn = 31 + static_cast<int32_t>(rng() % 6);
    const unsigned op = rng() % 14;
    std::string what;
    switch (op) {
      case 0: case 1: case 2: case 3: Hit(pawn, static_cast<int32_t>(rng() % 500), rng() % 3 == 0); what = "hit"; break;
      case 4: Heal(pawn, 20); what = "heal"; break;
      case 5: Heal(pawn, 0, eFloatingType::REINFORCE_HEAL); what = "reinforce"; break;
      case 6: Buff(pawn, 1 + static_cast<int64_t>(rng() % 3)); what = "buff"; break;
      // The mode changes while entries of the other mode are still alive, so queued numbers and
      // running totals exist side by side and both have to be cleaned up properly.
      case 7: SetGraphic2(rng() % 2 ? kIndividual : kIndividual | kConcurrent); what = "mode"; break;
      case 8: bus->OnFloatingCharacterInfo(pawns[static_cast<size_t>(pawn - 31)], false); what = "plate"; break;
      case 9: bus->OnMonsterDisappearEvent(pawn, nullptr); what = "monster gone"; break;
      case 10: bus->OnOtherCharacterDisappearEvent(pawn, nullptr); what = "player gone"; break;
      case 11: bus->OnFloatingCharacterInfoDisappear(pawn); what = "plate gone"; break;
      // A clear happens in only one of eight such draws, otherwise it would keep emptying the
      // layer before larger mixtures could build up.
      case 12: if (rng() % 8 == 0) bus->OnCallEvent(VORN::eEventType::CLEAR_ALL_FLOATING); what = "clear"; break;
      default: Tick(1 + static_cast<int>(rng() % 20)); what = "frames"; break;
    }
    const std::string fault = layer->CheckOwnership();
    // ASSERT stops at the first fault, because once an entry is in two places or none, later steps
    // would only report the consequences.
    ASSERT_TRUE(fault.empty()) << "step " << step << " (" << what << "): " << fault;
  }
}

// Fresh pawns appear, are hit and go, again and again: nothing builds up.
TEST_F(hud_floating, TenThousandsOfFreshPawnsLeaveRecordsAndPoolsFlat) {
  int32_t id = 1000;
  // The id is captured by reference and keeps counting, so the second call goes on at 2000 and no
  // pawn ever returns. Even rounds use the running total and odd ones the queue, and the three
  // ways of leaving take turns.
  auto cycle = [&](int n) {
    for (int i = 0; i < n; ++i, ++id) {
      SetGraphic2(i % 2 ? kIndividual : kIndividual | kConcurrent);
      Hit(id, 10, true);
      Hit(id, 5);
      Heal(id, 3);
      if (i % 3 == 0) {
        bus->OnMonsterDisappearEvent(id, nullptr);
      } else if (i % 3 == 1) {
        bus->OnOtherCharacterDisappearEvent(id, nullptr);
      } else {
        bus->OnFloatingCharacterInfoDisappear(id);
      }
      if (i % 500 == 0) Tick(70);  // clips end now and then
    }
    // The last pawns' clips need time to end. Without these frames, numbers still in their queues
    // would make the counts below differ from zero.
    Tick(70);
  };
  cycle(1000);
  // The first thousand pawns fill the pools to their working size, and the 99000 that follow may
  // add no more than two entries to it.
  const int made = layer->MadeDamageCount() + layer->MadeHealCount();
  cycle(99000);
  // The pools hold the peak of entries alive at once, the same in every
  // stretch of the run: they do not grow with the pawns that came and went.
  EXPECT_LE(layer->MadeDamageCount() + layer->MadeHealCount(), made + 2);
  EXPECT_EQ(layer->SingleDamageCount(), 0u);
  EXPECT_EQ(layer->DamageQueueCount(), 0u);
  EXPECT_EQ(layer->HealQueueCount(), 0u);
  ExpectOwned();
}

}  // namespace
}  // namespace hudtest
