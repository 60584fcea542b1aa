// The buff icons under a pawn and the detail rows: grouping by ability,
// containers, the pool, the stack label, the time left and the row height.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/BuffData.h"
#include "state/cUserPawnData.h"
#include "support/HudFixture.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBuffDebuffIconResourceTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/hud/team/BuffListRules.h"
#include "ui/hud/team/UIEntry_BuffItem.h"

namespace hudtest {
namespace {

namespace bl = VORN::bufflist;

// The three languages hold identical texts, so the expected strings do not depend on which
// language is active.
void SeedBuffStrings() {
  SeedTable(VORN::TableManager::stringTable(), R"([
    {"STRKEY":"BUFF_LIST_DAY","KO_KR":"{0}d {1}h","EN_US":"{0}d {1}h","ID_ID":"{0}d {1}h"},
    {"STRKEY":"BUFF_LIST_HOUR","KO_KR":"{0}h {1}m","EN_US":"{0}h {1}m","ID_ID":"{0}h {1}m"},
    {"STRKEY":"BUFF_LIST_MINUTE","KO_KR":"{0}m {1}s","EN_US":"{0}m {1}s","ID_ID":"{0}m {1}s"},
    {"STRKEY":"BUFF_LIST_SECOND","KO_KR":"{0}s","EN_US":"{0}s","ID_ID":"{0}s"},
    {"STRKEY":"ABILITY_ATK","KO_KR":"ATK +{0}","EN_US":"ATK +{0}","ID_ID":"ATK +{0}"}])");
}

// Sets up a buff row for the leader pawn on top of a real icon factory. Tests change the pawn's
// buffs through Give and then read the icons the row holds.
class hud_buff : public HudFixture {
 protected:
  void SeedTables() override {
    using TM = VORN::TableManager;
    SeedBuffStrings();
    // Each ability covers one case: 11 is a buff, 12 a debuff, 13 has an icon group without a
    // record and so takes the fallback icon, and 14 is of a type that gets no icon.
    SeedTable(TM::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":11,"ABILITY_BUFF_TYPE":"BUFF","ABILITY_ICON_GROUP":1,"HUD_NAME_STRKEY":"ABILITY_ATK"},
      {"SKILL_ABILITY_INDEX":12,"ABILITY_BUFF_TYPE":"DEBUFF","ABILITY_ICON_GROUP":2},
      {"SKILL_ABILITY_INDEX":13,"ABILITY_BUFF_TYPE":"MEZ","ABILITY_ICON_GROUP":9},
      {"SKILL_ABILITY_INDEX":14,"ABILITY_BUFF_TYPE":"DD"}])");
    SeedTable(TM::buffDebuffIconResourceTable(), R"([
      {"ABILITY_ICON_GROUP_INDEX":1,"BUFFDEBUFF_ICON_ASSETKEY":"ICON_ATK"},
      {"ABILITY_ICON_GROUP_INDEX":2,"BUFFDEBUFF_ICON_ASSETKEY":"ICON_SLOW"}])");
    SeedTable(TM::assetTable(), R"([
      {"ASSETKEY":"ICON_ATK","ASSET_NAME":"SPR_Buff_Atk"},{"ASSETKEY":"ICON_SLOW","ASSET_NAME":"SPR_Debuff_Slow"},
      {"ASSETKEY":"UI_ICON_SKILL_BUFF_ATK_IN","ASSET_NAME":"SPR_Buff_Fallback"}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    factory = engine::GameObject::Create("Factory")->AddComponent<VORN::UIEntry_BuffItemFactory>();
    factory->Setup(engine::AnyList{engine::Any(canvas->transform())});
    // The factory's sample icon is not ready right after Setup. The frames let it arrive, and the
    // check stops the test before a row tries to rent from an unready factory.
    Tick(3);
    ASSERT_TRUE(factory->_sampleBuffItem);
    row = MakeRow();
    pawn = dm->UserPawnDatas()[0];
    row->Setup(engine::AnyList{engine::Any(kPawn)});
  }
  // Builds a row by hand with its two containers and the shared factory, so that several rows can
  // draw on one pool of icons.
  VORN::UIEntry_BuffItem* MakeRow() {
    engine::GameObject* go = engine::GameObject::Create("Row");
    auto* r = go->AddComponent<VORN::UIEntry_BuffItem>();
    r->_buffItemFactory = factory.Get();
    r->_buffSlotTM = engine::GameObject::Create("Buffs")->transform();
    r->_debuffSlotTM = engine::GameObject::Create("Debuffs")->transform();
    r->_buffSlotTM->SetParent(go->transform(), false);
    r->_debuffSlotTM->SetParent(go->transform(), false);
    Tick();
    return r;
  }
  // Replaces all the pawn's buffs and raises a single update. Ids start at 1, then 101, and so on,
  // so no id is used twice as long as one call gives at most 100 abilities.
  void Give(std::initializer_list<int64_t> abilities) {
    // Removed without an update of their own: the row sees one change.
    std::vector<int32_t> ids;
    // The ids are copied out first, because removing buffs while walking the dictionary would
    // change it under the loop.
    for (const auto& e : pawn->BuffDataDic()) ids.push_back(e.key);
    for (int32_t old : ids) pawn->RemoveBuff(old, false);
    int32_t id = nextId;
    nextId += 100;
    for (int64_t a : abilities) AddTo(*pawn, id++, a);
    bus->OnBuffUpdateEvent(kPawn);
    Tick();
  }
  static void AddTo(VORN::cBasePawnData& on, int32_t id, int64_t ability) {
    VORN::sBuffData b;
    b._buffId = id;
    b._abilityIdx = ability;
    // An end time this far away keeps the buff from running out during a test.
    b._endSinceStartupSec = 1e9f;
    b._remainTime = 60000;
    on.AddBuff(b, false, 0);
  }
  // Lists the icons of one container in row order as "ability:stack". Three buffs of ability 11
  // read "11:3", and a single one reads "11:" because its label is empty.
  std::vector<std::string> Icons(engine::Transform* container) {
    std::vector<std::string> out;
    for (const auto& item : row->BuffItems())
      if (item && item->transform()->parent() == container)
        out.push_back(std::to_string(item->AbilityIndex()) + ":" + item->_txtStack->text());
    return out;
  }

  static constexpr int32_t kPawn = kLeaderPawnId;
  int32_t nextId = 1;
  engine::Ref<VORN::UIEntry_BuffItemFactory> factory;
  engine::Ref<VORN::UIEntry_BuffItem> row;
  std::shared_ptr<VORN::cUserPawnData> pawn;
};

TEST(hud_buff_rules, TheStackLabelTheSecondsAndTheTimeText) {
  // The argument is the number of buffs beyond the first, so 2 reads "3" and 0 shows nothing. At
  // 99999999 the label stops growing and takes a plus sign.
  EXPECT_EQ(bl::StackLabel(0), "");
  EXPECT_EQ(bl::StackLabel(2), "3");
  EXPECT_EQ(bl::StackLabel(99999999), "99999999+");
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Infinity and NaN have no number of seconds and give nullopt. Finite values too large for an
  // int32 stop at its limits, since converting them directly is undefined in C++. Halves round to
  // the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const struct {
    float in;
    std::optional<int32_t> truncated, rounded;
  } cases[] = {
      {2.5f, 2, 2},          {3.5f, 3, 4},           {0.49f, 0, 0},  {-0.5f, 0, 0},
      {59.9f, 59, 60},       {inf, std::nullopt, std::nullopt}, {-inf, std::nullopt, std::nullopt},
      {nan, std::nullopt, std::nullopt}, {1e20f, INT32_MAX, INT32_MAX}, {-1e20f, INT32_MIN, INT32_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bl::TruncatedSeconds(c.in), c.truncated) << c.in;
    EXPECT_EQ(bl::RoundedSeconds(c.in), c.rounded) << c.in;
  }
  EXPECT_EQ(bl::DetailRowHeight({}), 48.0f);
  EXPECT_EQ(bl::DetailRowHeight({17.0f}), 48.0f);
  // Two lines of 18 take the row to 66, above the floor of 48 that the cases before it stay on.
  EXPECT_EQ(bl::DetailRowHeight({18.0f, 18.0f}), 66.0f);
}

TEST_F(hud_buff, TheTimeTextTakesTheLargestUnitWithItsNextAndNothingBelowASecond) {
  // Units below the second one are cut off, not rounded: 3700 seconds are 1h 1m 40s and read "1h
  // 1m". A zero second unit is still written, as in "1m 0s", and zero or negative time gives no
  // text.
  const struct {
    int32_t seconds;
    const char* text;
  } cases[] = {{0, ""}, {-5, ""}, {1, "(1s)"}, {59, "(59s)"}, {60, "(1m 0s)"}, {3700, "(1h 1m)"},
               {90061, "(1d 1h)"}, {INT32_MAX, "(24855d 3h)"}};
  for (const auto& c : cases) EXPECT_EQ(bl::RemainTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(hud_buff, ThreeBuffsOfOneAbilityShowOneIconReadingThreeAndDebuffsAndMezSitApart) {
  Give({11, 11, 11, 12, 13, 14, 99});
  // 14 (a damage type) and 99 (no record) take no place.
  EXPECT_THAT(Icons(row->_buffSlotTM.Get()), ::testing::ElementsAre("11:3"));
  EXPECT_THAT(Icons(row->_debuffSlotTM.Get()), ::testing::ElementsAre("12:", "13:"));
  ASSERT_EQ(row->BuffItems().size(), 3u);
  EXPECT_EQ(row->BuffItems()[0]->IconName(), "SPR_Buff_Atk");
  EXPECT_EQ(row->BuffItems()[1]->IconName(), "SPR_Debuff_Slow");
  // No icon-resource record: the fallback icon.
  EXPECT_EQ(row->BuffItems()[2]->IconName(), "SPR_Buff_Fallback");
  // A single one shows no number.
  Give({11});
  EXPECT_THAT(Icons(row->_buffSlotTM.Get()), ::testing::ElementsAre("11:"));
}

TEST_F(hud_buff, AShrinkingRowReturnsItsIconsAndTheNextRowReusesThem) {
  Give({11, 12, 13});
  // Counted while the row holds three icons, so shrinking to one must raise it by exactly the two
  // that were returned.
  const size_t idle = factory->IdleCount();
  VORN::UISlot_Buff* third = row->BuffItems()[2].Get();
  Give({11});
  EXPECT_EQ(row->BuffItems().size(), 1u);
  EXPECT_EQ(factory->IdleCount(), idle + 2);
  EXPECT_FALSE(third->gameObject()->activeSelf());
  EXPECT_EQ(third->transform()->parent(), factory->Root()->transform());
  // The reused icon moves containers in place: a buff row that becomes a debuff.
  VORN::UISlot_Buff* first = row->BuffItems()[0].Get();
  Give({12});
  ASSERT_EQ(row->BuffItems().size(), 1u);
  EXPECT_EQ(row->BuffItems()[0].Get(), first);
  EXPECT_EQ(first->transform()->parent(), row->_debuffSlotTM.Get());
  // Another pawn's row rents the returned icons first.
  auto* other = MakeRow();
  // The second pawn gets its buff before the row is set up, so Setup itself has to rent the icon
  // and the idle count falls by one.
  AddTo(*dm->UserPawnDatas()[1], 1, 11);
  const size_t before = factory->IdleCount();
  other->Setup(engine::AnyList{engine::Any(kPawn + 1)});
  EXPECT_EQ(factory->IdleCount(), before - 1);
  // A second return of an icon already back is ignored.
  row->Init(std::nullopt);
  const size_t back = factory->IdleCount();
  // Accepting the same icon twice would list it twice as idle, and two rows could then rent one
  // object. The factory logs an error and leaves its count alone.
  factory->Return(first);
  EXPECT_EQ(factory->IdleCount(), back);
  EXPECT_GE(CountErrors("not in use"), 1u);
}

TEST_F(hud_buff, ADetailRowShowsTheStackTheTimeAndItsLinesAtLeast48High) {
  auto* asset = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_BuffDetailInfo"));
  ASSERT_NE(asset, nullptr);
  auto* slot = engine::GameObject::Instantiate(asset)->GetComponent<VORN::UISlot_BuffDetailInfo>();
  auto data = std::make_shared<VORN::UIPopup_BuffDetailView::cBuffDetailData>();
  data->_pawnId = kPawn;
  VORN::sBuffData b;
  b._abilityIdx = 11;
  b._stackCount = 2;
  b._value = 1234.0f;
  // The end is a point on the running clock, not a duration. At 3700 seconds the text has 40
  // seconds to spare before its minutes change, so a slow run still reads "1h 1m".
  b._endSinceStartupSec = Realtime() + 3700.0f;
  data->_buffDatas.push_back(b);
  slot->Setup(engine::AnyList{engine::Any(data)});
  EXPECT_EQ(slot->_txtSkillName->text(), "+2  (1h 1m)");
  EXPECT_EQ(slot->_txtBuffInfos[0]->text(), "ATK +1,234");
  EXPECT_TRUE(slot->_txtBuffInfos[0]->gameObject()->activeSelf());
  EXPECT_FALSE(slot->_txtBuffInfos[1]->gameObject()->activeSelf());
  EXPECT_EQ(slot->Height(), 48.0f);
  // Less than half a second left: no time text; infinity: none either.
  data->_buffDatas[0]._endSinceStartupSec = Realtime() + 0.4f;
  // With 0.4 seconds left the time rounds to 0, which has no text, so only the stack part and its
  // spacing remain.
  slot->RefreshSkillName(0.0f);
  EXPECT_EQ(slot->_txtSkillName->text(), "+2  ");
  slot->RefreshSkillName(std::numeric_limits<float>::infinity());
  EXPECT_EQ(slot->_txtSkillName->text(), "+2  ");
}

TEST_F(hud_buff, TheCountDownOfAnActiveBuffEndsWithOneBuffUpdateOfItsPawn) {
  auto* asset = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_BuffDetailInfo"));
  ASSERT_NE(asset, nullptr);
  auto* slot = engine::GameObject::Instantiate(asset)->GetComponent<VORN::UISlot_BuffDetailInfo>();
  int updates = 0;
  // Counts only updates for this pawn. The callback refers to a local variable, so it is disposed
  // before the test ends.
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cBuffUpdateEvent>(VORN::eEventType::BUFF_UPDATE)
                 .Subscribe([&](const std::shared_ptr<VORN::cBuffUpdateEvent>& e) { updates += e->_pawnId == kPawn; });
  auto data = std::make_shared<VORN::UIPopup_BuffDetailView::cBuffDetailData>();
  data->_pawnId = kPawn;
  VORN::sBuffData b;
  b._abilityIdx = 11;
  b._endSinceStartupSec = Realtime() + 2.0f;
  data->_buffDatas.push_back(b);
  slot->Setup(engine::AnyList{engine::Any(data)});
  // About 0.8 seconds remain, and the label reads 1s because the time is rounded. Truncating would
  // already show nothing.
  Advance(1.2f);
  EXPECT_EQ(slot->_txtSkillName->text(), " (1s)");
  EXPECT_EQ(updates, 0);
  Advance(1.5f);
  EXPECT_EQ(updates, 1);
  // The buff ran out during the previous step. This further wait shows that the finished countdown
  // does not raise its update again.
  Advance(2.0f);
  EXPECT_EQ(updates, 1);
  sub.Dispose();
}

}  // namespace
}  // namespace hudtest
