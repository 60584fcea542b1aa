// The icon queue and cache, the unqueued icon routines and the quest marks,
// over atlases that count their loads.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BatchSupport.h"
#include "engine/Behaviour.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/Utils.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillResourceTable.h"
#include "ui/framework/UIManagerSprites.h"

namespace {

using Sprites = VORN::UIManagerSprites;
using T = VORN::Consts::Temp;

class Host : public engine::Behaviour {
  VORN_ENGINE_TYPE(Host, engine::Behaviour)
};

// The icon queue, cache and quest marks are reached through static functions, so their state is
// not tied to a fixture object. Resetting it in both SetUp and TearDown keeps one test's cached
// sprites and waiting requests out of the next.
class ui_wait_icons_Sprites : public uitest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    Sprites::ResetForTests();
    host = engine::GameObject::Create("UIManager")->AddComponent<Host>();
    // Must come after the reset and before the first request, since without a host requests are
    // not queued.
    Sprites::AttachSpriteHost(host);
    assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    loads = std::make_shared<std::map<std::string, int>>();
  }
  void TearDown() override {
    Sprites::ResetForTests();
    BatchTest::TearDown();
  }

  // An atlas that counts how often the catalogue makes it.
  void Atlas(const std::string& name, std::vector<std::string> sprites) {
    // The catalogue keeps the factory, so it holds its own share of the map rather than a pointer
    // to the fixture and does not depend on the fixture's lifetime.
    auto counter = loads;
    engine::AssetCatalogue::RegisterAsset(name, [counter, name, sprites] {
      ++(*counter)[name];
      auto atlas = std::make_unique<engine::SpriteAtlas>(name);
      for (const auto& s : sprites) atlas->Add(s);
      return atlas;
    });
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  // An atlas that was never made has no entry and counts as 0. The check also keeps at() from
  // throwing.
  int Loads(const std::string& atlas) const { return loads->contains(atlas) ? loads->at(atlas) : 0; }

  // What each callback got, in call order: the sprite's name or "none".
  Sprites::SpriteCallback Take(std::string tag = {}) {
    // A null sprite is recorded as "none", so an answer without a sprite differs from no answer at
    // all, which adds nothing to the list.
    return [this, tag](engine::Sprite* s) { got.push_back(tag + (s ? s->name() : std::string("none"))); };
  }

  // 50 item rows, resource and asset rows for each, and the icons in the item atlas.
  void FiftyItems() {
    std::string items = "[", resources = "[", assetRows = "[";
    std::vector<std::string> names;
    // Each icon is found through a chain: item 7 leads to the key K_ITEM_7, the key to the name
    // SPR_Icon_Item_7, and that name to a sprite in the atlas registered below.
    for (int i = 1; i <= 50; ++i) {
      const std::string sep = i == 1 ? "" : ",";
      const std::string n = std::to_string(i);
      items += sep + R"({"ITEM_INDEX":)" + n + R"(,"ITEM_TYPE_02":"WEAPON","ITEM_GRADE_TYPE":"RARE"})";
      resources += sep + R"({"ITEM_INDEX":)" + n + R"(,"ITEM_ICON_ASSETKEY":"K_ITEM_)" + n + R"("})";
      assetRows += sep + R"({"ASSETKEY":"K_ITEM_)" + n + R"(","ASSET_NAME":"SPR_Icon_Item_)" + n + R"("})";
      names.push_back(runtime::Format("SPR_Icon_Item_{0}", {i}));
    }
    Rows(VORN::TableManager::itemBasicTable(), items + "]");
    Rows(VORN::TableManager::itemResourceTable(), resources + "]");
    Rows(VORN::TableManager::assetTable(), assetRows + "]");
    Atlas(T::UIATLAS_ICON_ITEM, names);
  }
  void Settle(int frames = 5) { Tick(frames); }

  Host* host = nullptr;
  VORN::AssetManager* assets = nullptr;
  std::shared_ptr<std::map<std::string, int>> loads;
  std::vector<std::string> got;
};

TEST_F(ui_wait_icons_Sprites, FiftyIconsOfOneAtlasCostOneLoad) {
  FiftyItems();
  std::vector<std::string> expected;
  for (int i = 1; i <= 50; ++i) {
    // A request that is not null has yet to be answered. All fifty are made before a frame runs,
    // so none can be answered from the cache and they have to share one load.
    ASSERT_NE(Sprites::LoadItemIcon(i, Take()), nullptr);
    expected.push_back(runtime::Format("SPR_Icon_Item_{0}", {i}));
  }
  EXPECT_TRUE(got.empty()) << "the atlas arrives on a later frame";
  Settle();
  EXPECT_EQ(Loads(T::UIATLAS_ICON_ITEM), 1);
  EXPECT_EQ(got, expected) << "every callback, in request order";
  EXPECT_FALSE(Sprites::IsServing());

  // Repeats are answered from the cache at once.
  got.clear();
  EXPECT_EQ(Sprites::LoadItemIcon(7, Take()), nullptr) << "answered: nothing is left to cancel";
  EXPECT_EQ(got, std::vector<std::string>{"SPR_Icon_Item_7"});
  EXPECT_EQ(Loads(T::UIATLAS_ICON_ITEM), 1);

  // Behind a load in progress a cached icon keeps its place in the queue.
  Atlas("Atlas_B", {"b1"});
  got.clear();
  Sprites::LoadAtlasSprite("Atlas_B", "b1", Take());
  // Item 9 is cached by now, yet the call returns a live request and stays silent, because an
  // answer at once would overtake b1. Item 7 was answered within the call because the queue was
  // idle.
  ASSERT_NE(Sprites::LoadItemIcon(9, Take()), nullptr);
  EXPECT_TRUE(got.empty());
  Settle();
  EXPECT_EQ(got, (std::vector<std::string>{"b1", "SPR_Icon_Item_9"}));
}

TEST_F(ui_wait_icons_Sprites, CancelledRequestsAreNeverCalledBack) {
  Atlas("Atlas_A", {"a1", "a2", "a3"});
  Atlas("Atlas_B", {"b1"});
  // A waiting request leaves the queue; the others keep their order.
  auto first = Sprites::LoadAtlasSprite("Atlas_A", "a1", Take());
  auto second = Sprites::LoadAtlasSprite("Atlas_B", "b1", Take());
  auto third = Sprites::LoadAtlasSprite("Atlas_A", "a2", Take());
  Sprites::StopLoadAtlasSprite(second);
  // The first request is already being served and does not count as waiting, so with the second
  // removed just the third is left.
  EXPECT_EQ(Sprites::WaitingCount(), 1u);
  Settle();
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(Loads("Atlas_B"), 0);

  // The request being served stops its load; the next one starts at once.
  got.clear();
  // The tag would show up in the list as cancelled:b1 if the stopped request were still called
  // back.
  auto served = Sprites::LoadAtlasSprite("Atlas_B", "b1", Take("cancelled:"));
  auto next = Sprites::LoadAtlasSprite("Atlas_A", "a3", Take());
  Sprites::StopLoadAtlasSprite(served);
  Settle();
  EXPECT_EQ(got, std::vector<std::string>{"a3"});
  Settle(10);
  EXPECT_EQ(got, std::vector<std::string>{"a3"}) << "the stopped load's late arrival calls nobody";
  (void)first, (void)third, (void)next;
}

TEST_F(ui_wait_icons_Sprites, MissingSpriteIsCachedAsNone) {
  Atlas("Atlas_A", {"a1"});
  Sprites::LoadAtlasSprite("Atlas_A", "absent", Take());
  Settle();
  EXPECT_EQ(got, std::vector<std::string>{"none"});
  // No frame runs after this request, so its answer must come within the call. The load count of 1
  // shows that the atlas is not opened again for a name it lacks.
  Sprites::LoadAtlasSprite("Atlas_A", "absent", Take());
  EXPECT_EQ(got, (std::vector<std::string>{"none", "none"})) << "the cached none comes at once";
  EXPECT_EQ(Loads("Atlas_A"), 1);
}

TEST_F(ui_wait_icons_Sprites, AtlasThatCannotLoadEndsItsRequestSilently) {
  Atlas("Atlas_A", {"a1"});
  Atlas("Atlas_Broken", {"x"});
  // Two ways to fail: this atlas is registered but made to fail, while Atlas_Unlisted was never
  // registered. Neither calls back, and the request behind them is still served, so a failed load
  // does not block the queue.
  engine::AssetCatalogue::InjectFailure("Atlas_Broken");
  Sprites::LoadAtlasSprite("Atlas_Broken", "x", Take());
  Sprites::LoadAtlasSprite("Atlas_Unlisted", "y", Take());
  Sprites::LoadAtlasSprite("Atlas_A", "a1", Take());
  Settle();
  EXPECT_EQ(got, std::vector<std::string>{"a1"});
  EXPECT_FALSE(Sprites::IsServing());
}

// A skill's slot or panel stays hidden until its icon's load answers, so a
// skill icon whose atlas cannot be loaded answers none: through the item
// atlas's fallback where the skill has one, and never cached, so the next
// request tries the atlas again.
TEST_F(ui_wait_icons_Sprites, SkillIconsAnswerWhenTheirAtlasCannotLoad) {
  // Skill 71 has a resource row that leads through K_SKILL to SkillFromItems, a sprite of the item
  // atlas. Skill 70 has no such row and so no fallback.
  Rows(VORN::TableManager::skillBasicTable(), R"([{"SKILL_INDEX":70,"SKILL_CODE":"Slash"},
    {"SKILL_INDEX":71,"SKILL_CODE":"Gone"}])");
  Rows(VORN::TableManager::skillResourceTable(), R"([{"SKILL_INDEX":71,"SKILL_ICON_ASSETKEY":"K_SKILL"}])");
  Rows(VORN::TableManager::assetTable(), R"([{"ASSETKEY":"K_SKILL","ASSET_NAME":"SkillFromItems"}])");
  enum class Skills { Unlisted, Broken };
  struct Case {
    const char* what;
    Skills skills;
    bool itemAtlas;
    int64_t skill;
    const char* expected;
  };
  // The first case has a fallback name but no item atlas to find it in, so the fallback itself
  // fails and the answer is still none.
  const Case cases[] = {
      {"no skill atlas, no item atlas", Skills::Unlisted, false, 71, "none"},
      {"no skill atlas, no fallback", Skills::Unlisted, true, 70, "none"},
      {"no skill atlas: the fallback", Skills::Unlisted, true, 71, "SkillFromItems"},
      {"a skill atlas that fails: the fallback", Skills::Broken, true, 71, "SkillFromItems"},
      {"a skill atlas that fails, no fallback", Skills::Broken, true, 70, "none"},
  };
  // In this order: an atlas once listed stays listed.
  for (const Case& c : cases) {
    // Each case starts with fresh icon state and no injected failures. Otherwise an icon cached by
    // one case, such as the fallback of skill 71, could answer the next one without a load.
    Sprites::ResetForTests();
    Sprites::AttachSpriteHost(host);
    engine::AssetCatalogue::ClearFailures();
    if (c.skills == Skills::Broken) {
      Atlas(T::UIATLAS_ICON_SKILL, {"SPR_Icon_Skill_Slash"});
      engine::AssetCatalogue::InjectFailure(T::UIATLAS_ICON_SKILL);
    }
    if (c.itemAtlas) Atlas(T::UIATLAS_ICON_ITEM, {"SkillFromItems"});
    got.clear();
    Sprites::LoadSkillIcon(c.skill, Take());
    Settle();
    EXPECT_EQ(got, std::vector<std::string>{c.expected}) << c.what;
    EXPECT_FALSE(Sprites::IsServing()) << c.what;
  }

  // The atlas that failed loads on the next request.
  engine::AssetCatalogue::ClearFailures();
  got.clear();
  // There is no reset between the last case and this request, and both ask for skill 70. Had the
  // none of the failed load been cached, it would come back here in place of the sprite.
  Sprites::LoadSkillIcon(70, Take());
  Settle();
  EXPECT_EQ(got, std::vector<std::string>{"SPR_Icon_Skill_Slash"});
}

// A slot that shows one skill and then another stops the first request it
// holds: nothing of the first skill reaches it after that, whether the first
// was still loading or had already asked the item atlas in its place.
TEST_F(ui_wait_icons_Sprites, AStoppedSkillIconSendsNothingLaterNotEvenItsFallback) {
  Rows(VORN::TableManager::skillBasicTable(), R"([{"SKILL_INDEX":70,"SKILL_CODE":"Slash"},
    {"SKILL_INDEX":71,"SKILL_CODE":"Gone"}])");
  Rows(VORN::TableManager::skillResourceTable(), R"([{"SKILL_INDEX":71,"SKILL_ICON_ASSETKEY":"K_SKILL"}])");
  Rows(VORN::TableManager::assetTable(), R"([{"ASSETKEY":"K_SKILL","ASSET_NAME":"SkillFromItems"}])");
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "the first asked the item atlas" : "the first still loading");
    Sprites::ResetForTests();
    Sprites::AttachSpriteHost(host);
    Atlas(T::UIATLAS_ICON_SKILL, {"SPR_Icon_Skill_Slash"});
    Atlas(T::UIATLAS_ICON_ITEM, {"SkillFromItems"});
    got.clear();
    Sprites::Request held;
    // Does what a slot does: stops the request it holds, then holds the new one. On the first call
    // held is still empty, so the stop must accept an empty request.
    const auto show = [&](int64_t skill) {
      Sprites::StopLoadAtlasSprite(held);
      held = Sprites::LoadSkillIcon(skill, Take());
    };
    // The checks below compare with this starting value, so they do not depend on what earlier
    // rounds have queued.
    const uint64_t before = Sprites::QueuedCount();
    show(71);
    if (answered) {
      // Goes one frame at a time and stops once a second request is queued, to catch the fallback
      // after it is asked for and before it is answered. The skill atlas loads but has no sprite
      // for skill 71, which is what sends it to the item atlas. The limit of ten frames keeps a
      // failure from looping forever.
      for (int i = 0; i < 10 && Sprites::QueuedCount() == before + 1; ++i) Tick(1);
      ASSERT_EQ(Sprites::QueuedCount(), before + 2) << "the item atlas is asked";
      ASSERT_TRUE(got.empty());
    }
    // The held request was returned before the fallback was queued, so in the second round
    // stopping it has to reach the fallback as well. If it did not, SkillFromItems would turn up
    // in the list beside the new icon.
    show(70);
    Settle();
    EXPECT_EQ(got, std::vector<std::string>{"SPR_Icon_Skill_Slash"});
    EXPECT_FALSE(Sprites::IsServing());
  }
}

TEST_F(ui_wait_icons_Sprites, ClearSpritesKeepsTheQuestMarkAtlas) {
  Atlas(T::UIATLAS_CONTENT_QUESTMARK, {"Fx_QuestMark_01A"});
  Atlas("Atlas_A", {"a1"});
  Sprites::LoadAtlasSprite(T::UIATLAS_CONTENT_QUESTMARK, "Fx_QuestMark_01A", Take());
  Sprites::LoadAtlasSprite("Atlas_A", "a1", Take());
  Settle();
  // Both must have answered before the clearing, or a handle count of zero afterwards would prove
  // nothing.
  ASSERT_EQ(got.size(), 2u);
  Sprites::ClearSprites();
  EXPECT_EQ(Arvelin::BaseAssetManager::HandleCount("Atlas_A"), 0) << "released at once";
  EXPECT_GT(Arvelin::BaseAssetManager::HandleCount(T::UIATLAS_CONTENT_QUESTMARK), 0);

  got.clear();
  // Both names are asked for again. Atlas_A was released, so its load count goes to 2, while the
  // quest mark atlas was kept and stays at 1.
  Sprites::LoadAtlasSprite(T::UIATLAS_CONTENT_QUESTMARK, "Fx_QuestMark_01A", Take());
  Sprites::LoadAtlasSprite("Atlas_A", "a1", Take());
  Settle();
  EXPECT_EQ(got, (std::vector<std::string>{"Fx_QuestMark_01A", "a1"})) << "fetched again";
  EXPECT_EQ(Loads(T::UIATLAS_CONTENT_QUESTMARK), 1) << "still loaded";
  EXPECT_EQ(Loads("Atlas_A"), 2);
}

TEST_F(ui_wait_icons_Sprites, NamesAndAtlasesOfTheEntryPoints) {
  // The item type decides the atlas: CLOTHES_COSTUME and CHAR_COMPLETION use the character atlas,
  // MONSTER_PIECE the monster atlas and PET_COMPLETION the pet atlas. Index 9 has a resource row
  // but no row here, and index 5 has neither, to cover both gaps.
  Rows(VORN::TableManager::itemBasicTable(), R"([
    {"ITEM_INDEX":1,"ITEM_TYPE_02":"CLOTHES_COSTUME","ITEM_GRADE_TYPE":"RARE"},
    {"ITEM_INDEX":2,"ITEM_TYPE_02":"MONSTER_PIECE","ITEM_GRADE_TYPE":"EPIC"},
    {"ITEM_INDEX":3,"ITEM_TYPE_02":"PET_COMPLETION","ITEM_GRADE_TYPE":"NORMAL"},
    {"ITEM_INDEX":4,"ITEM_TYPE_02":"CHAR_COMPLETION","ITEM_GRADE_TYPE":"NORMAL"}])");
  Rows(VORN::TableManager::itemResourceTable(), R"([
    {"ITEM_INDEX":1,"ITEM_ICON_ASSETKEY":"K_1"},{"ITEM_INDEX":2,"ITEM_ICON_ASSETKEY":"K_2"},
    {"ITEM_INDEX":3,"ITEM_ICON_ASSETKEY":"K_3"},{"ITEM_INDEX":4,"ITEM_ICON_ASSETKEY":"K_4"},
    {"ITEM_INDEX":9,"ITEM_ICON_ASSETKEY":"K_9"}])");
  Rows(VORN::TableManager::assetTable(), R"([
    {"ASSETKEY":"K_1","ASSET_NAME":"Costume"},{"ASSETKEY":"K_2","ASSET_NAME":"Piece"},
    {"ASSETKEY":"K_3","ASSET_NAME":"Pet"},{"ASSETKEY":"K_4","ASSET_NAME":"Hero"},
    {"ASSETKEY":"K_9","ASSET_NAME":"Loose"},{"ASSETKEY":"K_SKILL","ASSET_NAME":"SkillFromItems"}])");
  // Skill 71 lacks a sprite in the skill atlas but has a fallback row, 72 lacks both and answers
  // none, and 73 has no row here at all, which ends without a callback.
  Rows(VORN::TableManager::skillBasicTable(), R"([
    {"SKILL_INDEX":70,"SKILL_CODE":"Slash"},{"SKILL_INDEX":71,"SKILL_CODE":"Gone"},{"SKILL_INDEX":72,"SKILL_CODE":"Lost"}])");
  Rows(VORN::TableManager::skillResourceTable(), R"([{"SKILL_INDEX":71,"SKILL_ICON_ASSETKEY":"K_SKILL"}])");
  // Each sprite is put in just one atlas, so the name that comes back also shows which atlas was
  // asked.
  Atlas(T::UIATLAS_ICON_CHARACTER, {"Costume", "Hero"});
  Atlas(T::UIATLAS_ICON_MONSTER, {"Piece"});
  Atlas(T::UIATLAS_ICON_PET, {"Pet"});
  Atlas(T::UIATLAS_ICON_ITEM, {"Loose", "SPR_Frame_GradeBG_02", "SPR_Frame_GradeBG_03", "SkillFromItems"});
  Atlas(T::UIATLAS_ICON_SKILL, {"SPR_Icon_Skill_Slash"});
  Atlas(T::UIATLAS_ICON_BUFF, {"Buff_1"});

  struct Case {
    const char* what;
    // Held as a function so that the request is made inside the loop, after the list is cleared,
    // and not while the table is built.
    std::function<Sprites::Request()> call;
    // An empty optional and the text "none" are different results: with the first no callback ran,
    // with the second it ran with a null sprite.
    std::optional<std::string> expected;  // none: no callback at all
  };
  const std::vector<Case> cases = {
      {"costume from the character atlas", [&] { return Sprites::LoadItemIcon(1, Take()); }, "Costume"},
      {"monster piece", [&] { return Sprites::LoadItemIcon(2, Take()); }, "Piece"},
      {"pet completion", [&] { return Sprites::LoadItemIcon(3, Take()); }, "Pet"},
      {"hero completion", [&] { return Sprites::LoadItemIcon(4, Take()); }, "Hero"},
      {"index without item row: item atlas", [&] { return Sprites::LoadItemIcon(9, Take()); }, "Loose"},
      {"no resource row", [&] { return Sprites::LoadItemIcon(5, Take()); }, std::nullopt},
      {"no item record", [&] { return Sprites::LoadItemIcon(nullptr, Take()); }, "none"},
      {"tier 1 asks for frame 02", [&] { return Sprites::LoadTierBg(VORN::eNetCharTierType::PAGE, Take()); },
       "SPR_Frame_GradeBG_02"},
      {"grade 3 asks for frame 03", [&] { return Sprites::LoadItemGradeBG(VORN::eNetGradeType::RARE, Take()); },
       "SPR_Frame_GradeBG_03"},
      {"grade of an item", [&] { return Sprites::LoadItemGradeBG(1, Take()); }, "SPR_Frame_GradeBG_03"},
      {"grade of an unknown item", [&] { return Sprites::LoadItemGradeBG(99, Take()); }, "none"},
      {"skill icon", [&] { return Sprites::LoadSkillIcon(70, Take()); }, "SPR_Icon_Skill_Slash"},
      {"skill icon falls back to the item atlas", [&] { return Sprites::LoadSkillIcon(71, Take()); },
       "SkillFromItems"},
      {"skill icon without fallback", [&] { return Sprites::LoadSkillIcon(72, Take()); }, "none"},
      {"unknown skill", [&] { return Sprites::LoadSkillIcon(73, Take()); }, std::nullopt},
      {"buff", [&] { return Sprites::LoadBuffIcon("Buff_1", Take()); }, "Buff_1"},
      {"asset-table key", [&] { return Sprites::LoadAtlasSprite(T::UIATLAS_ICON_ITEM, "K_9", Take(), true); },
       "Loose"},
      {"asset-table key absent", [&] { return Sprites::LoadAtlasSprite(T::UIATLAS_ICON_ITEM, "K_NO", Take(), true); },
       std::nullopt},
  };
  // Nothing is reset between cases, so later ones can meet atlases and sprites that are already
  // loaded. An answer may come within the call or in the frames after it, and the check covers
  // both.
  for (const Case& c : cases) {
    got.clear();
    c.call();
    Settle();
    if (c.expected) {
      EXPECT_EQ(got, std::vector<std::string>{*c.expected}) << c.what;
    } else {
      EXPECT_TRUE(got.empty()) << c.what;
    }
  }
}

TEST_F(ui_wait_icons_Sprites, WithoutTheManagerNothingIsQueued) {
  Atlas("Atlas_A", {"a1"});
  Sprites::DetachSpriteHost(host);
  // A null request alone does not prove that nothing was queued, since an answer from the cache
  // returns null as well. The empty list and the load count of 0 tell the two apart.
  EXPECT_EQ(Sprites::LoadAtlasSprite("Atlas_A", "a1", Take()), nullptr);
  EXPECT_FALSE(Sprites::LoadSprite("Atlas_A", "a1", Take()).IsRunning());
  Settle();
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(Loads("Atlas_A"), 0);
}

TEST_F(ui_wait_icons_Sprites, UnqueuedLoadsAndGuildMarks) {
  Atlas(T::UIATLAS_ICON_GUILDMARK, {"Mark_Lion", "Mark_Shield"});
  Rows(VORN::TableManager::assetTable(), R"([
    {"ASSETKEY":"K_LION","ASSET_NAME":"Mark_Lion"},{"ASSETKEY":"K_SHIELD","ASSET_NAME":"Mark_Shield"}])");
  Rows(VORN::TableManager::guildResourceTable(), R"([
    {"GUILD_CREST_INDEX":200,"GUILD_IMAGE_ASSETKEY":"K_LION"},{"GUILD_CREST_INDEX":500,"GUILD_IMAGE_ASSETKEY":"K_SHIELD"}])");
  Rows(VORN::TableManager::guildMarkColorTable(), R"([
    {"GUILD_MARK_COLOR":3,"MARK_COLOR":"#FF0000"},{"GUILD_MARK_COLOR":4,"MARK_COLOR":"not a colour"}])");
  std::vector<std::pair<std::string, engine::Color>> marks;
  auto take = [&marks](engine::Sprite* s, const engine::Color& c) { marks.emplace_back(s ? s->name() : "none", c); };

  // The mark holds two pairs of crest and colour. The icon uses the first, where 200 leads to
  // Mark_Lion and colour 3 is red. The background uses the second, where 500 leads to Mark_Shield
  // and the text of colour 4 cannot be parsed.
  const int32_t mark = VORN::Utils::PackGuildMark(200, 3, 500, 4);
  // These calls return a routine's handle and not a queue request. A handle that is not running
  // means that nothing was started, as for mark 0 and for crest 900, and no callback follows.
  EXPECT_TRUE(Sprites::LoadGuildMarkIcon(mark, take).IsRunning());
  EXPECT_TRUE(Sprites::LoadGuildMarkBG(mark, take).IsRunning());
  EXPECT_FALSE(Sprites::LoadGuildMarkIcon(0, take).IsRunning());
  EXPECT_FALSE(Sprites::LoadGuildMarkIcon(VORN::Utils::PackGuildMark(900, 3, 500, 4), take).IsRunning())
      << "no resource record: nothing";
  Settle();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].first, "Mark_Lion");
  EXPECT_EQ(marks[0].second, engine::Color::red());
  EXPECT_EQ(marks[1].first, "Mark_Shield");
  EXPECT_EQ(marks[1].second, engine::Color::white()) << "a colour that does not parse is white";

  got.clear();
  Sprites::LoadSprite("Atlas_Missing", "x", Take());
  Sprites::LoadExpeditionIcon("nothing", Take());
  Settle();
  EXPECT_TRUE(got.empty()) << "an atlas that cannot be loaded calls nothing";
}

TEST_F(ui_wait_icons_Sprites, QuestMarks) {
  Atlas(T::UIATLAS_CONTENT_QUESTMARK, {"Fx_QuestMark_01A", "Fx_QuestMark_01C", "Fx_QuestMark_04D"});
  engine::RoutineHandle loading = host->StartRoutine(Sprites::LoadQuestMarks());
  // The limit of 100 frames turns a load that never finishes into a failed check in place of an
  // endless loop.
  for (int i = 0; i < 100 && loading.IsRunning(); ++i) Tick();
  ASSERT_FALSE(loading.IsRunning());

  engine::Sprite* sprite = nullptr;
  // The quest type and the mark type pick the sprite together: MAIN with ACCEPTABLE gives
  // Fx_QuestMark_01A, and MISSION with TARGET gives Fx_QuestMark_04D.
  EXPECT_TRUE(Sprites::TryGetQuestMark(VORN::eQuestType::MAIN, VORN::eQuestMarkType::ACCEPTABLE, sprite));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name(), "Fx_QuestMark_01A");
  EXPECT_TRUE(Sprites::TryGetQuestMark(VORN::eQuestType::MISSION, VORN::eQuestMarkType::TARGET, sprite));
  EXPECT_EQ(sprite->name(), "Fx_QuestMark_04D");
  // The variable still holds Fx_QuestMark_04D from the call before, so the null checked next shows
  // that a failed lookup clears the output and does not leave the old mark in it.
  EXPECT_FALSE(Sprites::TryGetQuestMark(VORN::eQuestType::MAIN, VORN::eQuestMarkType::ONGOING, sprite));
  EXPECT_EQ(sprite, nullptr);
  EXPECT_FALSE(Sprites::TryGetGadgetMark(VORN::eGadgetGatherType::MINE, sprite)) << "no gadget marks are loaded";

  // The pair asked for next was found earlier, so its failure comes from the clearing and not from
  // a sprite the atlas lacks.
  Sprites::ClearQuestMarks();
  EXPECT_FALSE(Sprites::TryGetQuestMark(VORN::eQuestType::MAIN, VORN::eQuestMarkType::ACCEPTABLE, sprite));
}

}  // namespace
