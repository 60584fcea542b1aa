// The hero cards, the hero detail popup they open and the pet page's rows,
// as the player reaches them in the collection book: heroes and pets arrive
// through the game server's pushes.
#include "tests/ui/screens/support/ScreenBed.h"

#include "engine/content/SceneContent.h"
#include "framework/BaseAssetManager.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/Records_records.h"
#include "state/cCollectionData.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/UIPopup_HeroDetailInfo.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/zone/SideMaps.h"

namespace screentest {
namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;

// Drives the book as a player would: state is pushed in, the windows are opened by presses, and
// the tests then read what the widgets show. OpenCard returns null when any step on the way fails,
// so each test asserts its result before using it.
class ui_screens_collection_hero_detail : public ScreenBed {
 protected:
  std::string Pack() const override { return "collection"; }
  void SetUp() override {
    ScreenBed::SetUp();
    dm->InitializeData();
    // Fixes the time, so what the book shows does not depend on the day the tests run.
    clocks.SetUtc(Arvelin::Extensions::ToDateTimeUtc("2026-12-01 10:00:00"));
    net();
  }
  // Hero 1001 at level 5 with the stances given (index, locked) and skills
  // 601 to 603; hero 1003 of group HG_2 is not owned.
  void Heroes(std::initializer_list<std::pair<int64_t, bool>> stances) {
    state.Hero(1, 1001, 5);
    // Last() is the hero just added, so 1001 has to be filled in before 1002 is added below.
    auto& hero = state.Last();
    // The dress room test looks for these clothes again.
    hero.CostumeClothesIdx = 31001;
    for (const auto& [stance, locked] : stances) {
      auto st = std::make_shared<NetPacket::sNetStanceInfoT>();
      st->StanceIdx = stance;
      st->IsLock = locked;
      hero.StanceList.push_back(st);
    }
    // The first pair is spelled out so the element type of the list can be deduced; the other two
    // convert to it.
    for (const auto& [skill, level] : {std::pair<int64_t, int16_t>{601, 3}, {602, 2}, {603, 4}}) {
      auto sk = std::make_shared<NetPacket::sNetSkillBaseT>();
      sk->Idx = skill;
      sk->Level = level;
      hero.ActiveSkillList.push_back(sk);
    }
    // Apply comes once, at the end, after both heroes are complete.
    state.Hero(2, 1002, 7).Apply();
  }
  // Collects the visible cells of one type, top to bottom. The cast passes over empty entries and
  // cells of another type, and hidden ones are left out.
  template <class Cell>
  static std::vector<Cell*> ShownCells(UILoopScrollRect* list) {
    std::vector<Cell*> out;
    for (const auto& s : list->ViewItemList())
      if (auto* c = dynamic_cast<Cell*>(s.Get()); c && Shown(c)) out.push_back(c);
    // Sorted by sibling index, so that cells[0] is the first cell on screen whatever order the
    // list keeps its views in.
    std::sort(out.begin(), out.end(),
              [](auto* a, auto* b) { return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex(); });
    return out;
  }
  // The book, the hero page, the group's detail page, and the card's press.
  UIPopup_HeroDetailInfo* OpenCard(const std::string& group, int64_t hero) {
    auto* w = Open<UIPanel_CollectionBookMain>();
    if (!w) return nullptr;
    // The books are stored from zero, one below the value of their kind.
    if (!Click(w->Books().at(static_cast<size_t>(eCollectionType::HERO) - 1)->_btnCover.Get())) return nullptr;
    for (auto* g : ShownCells<UISlot_CollectionHeroGroup>(w->_heroCollectionPage->_groupItems.Get())) {
      if (Text(g->_txtTitle.Get()) != group) continue;
      if (!Click(g->_btnDetail.Get())) return nullptr;
      // The cards are read after the detail button was pressed, when the page has been filled for
      // this group.
      for (auto* card : ShownCells<UISlot_CollectionCharCardInfo>(w->_heroGroupDetailPage->_heros.Get())) {
        if (card->CharIdx() != hero) continue;
        // Noted before the press, so that a test can still check the card once the popup is open.
        cardIndex = card->CharacterIndex();
        cardJobIcon = card->_imgJobIcon.Get();
        PressDirect(card->_btnCard.Get());
        // A few ticks give the popup time to open before it is looked up.
        Tick(3);
        return IsOpen<UIPopup_HeroDetailInfo>() ? UIManager::GetWindow<UIPopup_HeroDetailInfo>() : nullptr;
      }
    }
    return nullptr;
  }
  // Drops the hidden icons, so the size of the result is the number of skills the player sees in
  // that slot.
  static std::vector<UISlot_SkillIcon*> ShownIcons(const UIPopup_HeroDetailInfo::CharacterStanceSkill& slot) {
    std::vector<UISlot_SkillIcon*> out;
    for (const auto& icon : slot.skillIcon)
      if (Shown(icon.Get())) out.push_back(icon.Get());
    return out;
  }
  // Filled in by OpenCard; it stays 0, and the icon below null, when the card was not found.
  int64_t cardIndex = 0;
  Arvelin::UIImage* cardJobIcon = nullptr;
};

TEST_F(ui_screens_collection_hero_detail, AnOwnedHerosCardOpensItsStancesAndSkills) {
  // Three stances for two slots. The locked one comes last, so it must not appear.
  Heroes({{501, false}, {502, false}, {503, true}});
  auto* p = OpenCard("HG_1", 1001);
  ASSERT_TRUE(p);
  // The card stands on the hero card base.
  EXPECT_EQ(cardIndex, 1001);
  EXPECT_TRUE(cardJobIcon);
  EXPECT_EQ(Text(p->_txtAcquireInfo.Get()), "SRC_1001");
  EXPECT_TRUE(Shown(p->_btnHero.Get()));
  EXPECT_TRUE(Shown(p->_btnCostume.Get()));
  EXPECT_TRUE(Shown(p->_areaStance.Get()));
  EXPECT_FALSE(Shown(p->_areaLock.Get()));
  // White leaves the portrait untinted, in contrast to the grey of a hero not owned.
  EXPECT_EQ(p->_imgPortrait->color(), engine::Color(1, 1, 1, 1));
  // Of three stances the first two show; each hides the icons beyond its skills.
  const auto first = ShownIcons(p->characterStanceSkills[0]);
  const auto second = ShownIcons(p->characterStanceSkills[1]);
  // Counted against the hero's own data, so the test does not repeat how the skills are spread
  // over the stances.
  EXPECT_EQ(first.size(), p->CharData()->GetSkillDatas(501).size());
  EXPECT_EQ(second.size(), p->CharData()->GetSkillDatas(502).size());
  // Fewer skills than icons, so the second slot has at least one icon it must hide.
  EXPECT_LT(second.size(), UIPopup_HeroDetailInfo::kSkillIcons);
  EXPECT_TRUE(Shown(p->characterStanceSkills[1].stanceName.Get()));
}

TEST_F(ui_screens_collection_hero_detail, ALockedStanceLocksEverySkillAndASingleStanceHidesTheSecondSlot) {
  Heroes({{503, true}});
  auto* p = OpenCard("HG_1", 1001);
  ASSERT_TRUE(p);
  const auto icons = ShownIcons(p->characterStanceSkills[0]);
  // Without this check an empty slot would pass the loop below without testing a single lock.
  ASSERT_FALSE(icons.empty());
  for (auto* icon : icons) EXPECT_TRUE(Shown(icon->_skillLock.Get()));
  EXPECT_FALSE(Shown(p->characterStanceSkills[1].stanceName.Get()));
  EXPECT_FALSE(Shown(p->characterStanceSkills[1].stanceResource.Get()));
  EXPECT_TRUE(ShownIcons(p->characterStanceSkills[1]).empty());
}

TEST_F(ui_screens_collection_hero_detail, AHeroNotOwnedIsGreyOverTheLockWithoutWaysOut) {
  Heroes({{501, false}});
  // Neither pushed hero is 1003, yet its card opens the same popup. The source text still shows,
  // while the buttons and stances give way to the lock.
  auto* p = OpenCard("HG_2", 1003);
  ASSERT_TRUE(p);
  EXPECT_EQ(Text(p->_txtAcquireInfo.Get()), "SRC_1003");
  EXPECT_FALSE(Shown(p->_btnHero.Get()));
  EXPECT_FALSE(Shown(p->_btnCostume.Get()));
  EXPECT_FALSE(Shown(p->_areaStance.Get()));
  EXPECT_TRUE(Shown(p->_areaLock.Get()));
  engine::Color grey;
  engine::ColorUtility::TryParseHtmlString("#5A5A5A", grey);
  EXPECT_EQ(p->_imgPortrait->color(), grey);
}

TEST_F(ui_screens_collection_hero_detail, TheCostumeButtonOpensThatHerosDressRoomOutsideADungeon) {
  // The classes are registered before the scene is loaded, because its text names the component
  // MAP_DressRoom_01 as a type.
  RegisterWorldClasses();
  engine::AssetCatalogue::RegisterText("collection/MAP_DressRoom_01",
                                       R"({"version": 1, "objects": [{"name": "MAP_DressRoom_01", "components": [{"type": "MAP_DressRoom_01"}]}]})");
  // Ties the scene name to the text registered above, so the dress room can load without a real
  // map.
  engine::SceneContent::Register("MAP_DressRoom_01", "collection/MAP_DressRoom_01");
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  auto* wm = engine::GameObject::Create("WORLD_MAIN")->AddComponent<WorldManager>();
  // Keeps the side map's load short enough for the wait below.
  wm->SetSideMapLoadSeconds(0.25f);
  Heroes({{501, false}});
  auto* p = OpenCard("HG_1", 1001);
  ASSERT_TRUE(p);
  // In a dungeon only the message.
  dm->SetCurMapAreaType(eNetAreaType::INSTANCE_PVE);
  ASSERT_TRUE(PressDirect(p->_btnCostume.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_PLAY_NOT_FUNCTION");
  // The refused press must not start a load in the background either.
  EXPECT_FALSE(wm->IsLoadingSideMap());
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  ASSERT_TRUE(PressDirect(p->_btnCostume.Get()));
  // The wait is limited to 120 ticks, so a load that hangs ends in the assertion below and not in
  // an endless loop.
  for (int i = 0; i < 120 && wm->IsLoadingSideMap(); ++i) Tick();
  ASSERT_NE(wm->DressRoom(), nullptr);
  // One set-up after two presses: the one in the dungeon left no trace.
  EXPECT_EQ(wm->DressRoom()->SetupCount(), 1);
  EXPECT_EQ(wm->DressRoom()->CurCostumeIdx(), 31001) << "the hero's worn clothes";
  // Closes the room and lets a few ticks pass, so the test does not end with it open.
  wm->CloseDressRoom(true, false);
  Tick(3);
}

TEST_F(ui_screens_collection_hero_detail, TheHeroButtonOpensTheHerosManagement) {
  Heroes({{501, false}});
  auto* p = OpenCard("HG_1", 1001);
  ASSERT_TRUE(p);
  ASSERT_TRUE(PressDirect(p->_btnHero.Get()));
  // Gives the window time to open, as the history is read right after.
  Tick(5);
  EXPECT_EQ(History().back(), "UIPanel_CharacterManage_New");
}

// Pets owned 702 (NORMAL) and 703 (MAGIC), 703 new: owned first by their
// grade, then the rest by table grade and index; a grade tab lists only
// pets on view.
TEST_F(ui_screens_collection_hero_detail, ThePetRowsDrawOwnedPetsFirstOnThePetIconSlot) {
  // The two pets arrive by different messages on purpose. 702 comes in the full list and is not
  // marked new, while 703 comes as a count change and is.
  C2S::sNetRecv_NtfyPetInfoT pets;
  auto pet = std::make_shared<NetPacket::sNetPetInfoT>();
  pet->PetIdx = 702;
  pet->StackCount = 1;
  pets.PetList.push_back(pet);
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyPetInfo), pets);
  // 703 drawn in play: new for the book.
  C2S::sNetRecv_NtfyPetCntModifyT drawn;
  drawn.PetIdx = 703;
  drawn.StackCnt = 1;
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyPetCntModify), drawn);
  Tick(2);
  auto* w = Open<UIPanel_CollectionBookMain>();
  ASSERT_TRUE(w);
  ASSERT_TRUE(Click(w->Books().at(static_cast<size_t>(eCollectionType::PET) - 1)->_btnCover.Get()));
  auto* page = w->_petCollectionPage.Get();
  // The rows' records, in list order (the list shows only its first cells).
  const auto rows = [page] {
    std::vector<std::pair<int64_t, int32_t>> out;
    for (const auto& row : page->_pets->ItemSetupArgList()) {
      // Entries without pet parameters are skipped, so the result holds real pet rows alone.
      std::shared_ptr<cUISlot_PetDataParams> params;
      if (!row.empty() && row[0].TryGet(params) && params) out.emplace_back(params->petIdx, params->slotIdx);
    }
    return out;
  };
  // 703 leads 702 because MAGIC ranks above NORMAL, although its index is higher. The second
  // number is the row's place, counted from 0.
  EXPECT_EQ(rows(), (std::vector<std::pair<int64_t, int32_t>>{{703, 0}, {702, 1}, {705, 2}, {701, 3}, {704, 4}}));
  const auto cells = ShownCells<UISlot_PetIcon>(page->_pets.Get());
  // The checks below read three cells, so fewer must stop the test here.
  ASSERT_GE(cells.size(), 3u);
  EXPECT_EQ(cells[0]->Index(), 703) << "the pet icon slot draws the row";
  EXPECT_TRUE(Shown(cells[0]->_petIcon->_imgNewMark.Get())) << "the new pet's mark";
  EXPECT_FALSE(Shown(cells[1]->_petIcon->_imgNewMark.Get()));
  EXPECT_TRUE(Shown(cells[2]->_petIcon->_imgBlind.Get())) << "a pet not owned is blind";
  // Lets the click gap pass, so that the tab press is not too close to the previous click.
  Advance(kClickGap);
  engine::UITestDriver::Press(page->_tglTaps[1]->gameObject());
  Tick(2);
  // The places start again from 0 on a tab. 702 is owned and stays ahead of 701, which has the
  // lower index.
  EXPECT_EQ(rows(), (std::vector<std::pair<int64_t, int32_t>>{{702, 0}, {701, 1}})) << "NORMAL pets on view";
}

}  // namespace
}  // namespace screentest
