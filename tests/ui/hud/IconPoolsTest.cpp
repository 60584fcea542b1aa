// The map icon pools: the last icon returned is the next handed out, a
// return of an icon not in use changes nothing, a kind whose template fails
// to load hands out nothing, and copies of a loaded template come at once.
#include <gmock/gmock.h>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "support/HudFixture.h"
#include "ui/hud/minimap/MapIconPools.h"

namespace hudtest {
namespace {

using VORN::MovingEntry_PAWN;
using VORN::MovingIconEntry;
using VORN::WorldEntry_PLACE;
using VORN::WorldIconEntry;

class hud_icons : public HudFixture {
 protected:
  void RegisterTemplates() override {
    engine::Templates::Register("PAWNICON_PERSON", [](engine::TemplateContext& t) {
      t.root().AddComponent<MovingIconEntry>();
    });
    engine::Templates::Register("ICON_PORTAL", [](engine::TemplateContext& t) {
      t.root().AddComponent<WorldIconEntry>();
    });
    engine::Templates::Register("PAWNICON_PARTY", [](engine::TemplateContext& t) { t.root().AddComponent<MovingIconEntry>(); });
    engine::SpriteAtlas::Register("UIAtlas_Content_MapMark", {"SPR_Icon_MiniMap_Quest01", "SPR_Icon_MiniMap_Quest02"});
  }
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject* go = engine::GameObject::Create("minimap");
    moving = go->AddComponent<VORN::MovingIconFactory>();
    moving->_tmPooling = engine::GameObject::Create("pool")->transform();
    world = go->AddComponent<VORN::WorldIconFactory>();
    world->_tmPooling = moving->_tmPooling;
  }
  // Rents `n` icons of the kind and waits for them.
  std::vector<MovingIconEntry*> Rent(int n, MovingEntry_PAWN kind = MovingEntry_PAWN::PAWNICON_PERSON) {
    std::vector<MovingIconEntry*> got;
    for (int i = 0; i < n; ++i) {
      moving->RentIcon(kind, [&got](MovingIconEntry* icon) { got.push_back(icon); });
      for (int f = 0; f < 20 && got.size() < static_cast<size_t>(i + 1); ++f) Tick();
    }
    return got;
  }

  engine::Ref<VORN::MovingIconFactory> moving;
  engine::Ref<VORN::WorldIconFactory> world;
};

TEST_F(hud_icons, TheLastIconReturnedIsTheNextHandedOut) {
  std::vector<MovingIconEntry*> first = Rent(3);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first[0], first[1]);
  EXPECT_NE(first[1], first[2]);
  for (MovingIconEntry* icon : first) EXPECT_EQ(icon->GetTypeName(), MovingEntry_PAWN::PAWNICON_PERSON);
  moving->ReturnIcon(first[1]);
  EXPECT_FALSE(first[1]->gameObject()->activeSelf());
  EXPECT_EQ(Rent(1), std::vector<MovingIconEntry*>{first[1]});
  // All back, then three again: last in, first out.
  for (MovingIconEntry* icon : first) moving->ReturnIcon(icon);
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PERSON), 3u);
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PERSON), 0u);
  EXPECT_THAT(Rent(3), ::testing::ElementsAre(first[2], first[1], first[0]));
}

TEST_F(hud_icons, ASecondReturnIsIgnoredAndLogged) {
  std::vector<MovingIconEntry*> icons = Rent(2);
  moving->ReturnIcon(icons[0]);
  moving->ReturnIcon(icons[0]);
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PERSON), 1u);
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PERSON), 1u);
  EXPECT_EQ(CountErrors("returned but not in use: PAWNICON_PERSON"), 1u);
  // Handed out once more, it is not handed out twice.
  std::vector<MovingIconEntry*> again = Rent(2);
  EXPECT_EQ(again[0], icons[0]);
  EXPECT_NE(again[1], icons[0]);
  // A reset returns every icon in use to its stack.
  moving->Init();
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PERSON), 0u);
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PERSON), 3u);
}

TEST_F(hud_icons, AKindWhoseTemplateFailsHandsOutNothingAndAnInactivePoolDropsRequests) {
  int handed = 0;
  moving->RentIcon(MovingEntry_PAWN::PAWNICON_GUILD, [&handed](MovingIconEntry*) { ++handed; });
  Tick(20);
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_GUILD), 0u);
  // World icons follow the same rules.
  WorldIconEntry* portal = nullptr;
  world->RentIcon(WorldEntry_PLACE::ICON_PORTAL, [&portal](WorldIconEntry* icon) { portal = icon; });
  Tick(20);
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->GetObjectName(), WorldEntry_PLACE::ICON_PORTAL);
  // With the template loaded a copy comes at once.
  WorldIconEntry* copy = nullptr;
  world->RentIcon(WorldEntry_PLACE::ICON_PORTAL, [&copy](WorldIconEntry* icon) { copy = icon; });
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, portal);
  moving->gameObject()->SetActive(false);
  world->RentIcon(WorldEntry_PLACE::ICON_PORTAL, [&handed](WorldIconEntry*) { ++handed; });
  EXPECT_EQ(handed, 0);
}

TEST_F(hud_icons, ReturningAKindTakesBackOnlyThatKindsIconsInUse) {
  std::vector<MovingIconEntry*> people = Rent(3);
  std::vector<MovingIconEntry*> party = Rent(2, MovingEntry_PAWN::PAWNICON_PARTY);
  ASSERT_EQ(people.size(), 3u);
  ASSERT_EQ(party.size(), 2u);
  moving->ReturnIcon(people[0]);
  moving->ReturnAllOfType(MovingEntry_PAWN::PAWNICON_PERSON);
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PERSON), 0u);
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PERSON), 3u) << "the one returned before counts once";
  for (MovingIconEntry* icon : people) EXPECT_FALSE(icon->gameObject()->activeSelf());
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PARTY), 2u);
  moving->ReturnAllOfType(MovingEntry_PAWN::PAWNICON_BARON);  // a kind never rented
  EXPECT_EQ(CountErrors("map icon"), 0u);
}

TEST_F(hud_icons, APlacesIconNamesItsObjectAndShowsItsQuestState) {
  auto* icon = engine::GameObject::Create("place")->AddComponent<WorldIconEntry>();
  EXPECT_EQ(icon->GetObjectIndex(), 0);
  auto place = std::make_shared<VORN::PortalInfo>();
  place->ObjectIndex = 4401;
  icon->SetPortalInfo(place);
  EXPECT_EQ(icon->GetObjectIndex(), 4401);
  icon->_imgIcon = engine::GameObject::Create("img")->AddComponent<engine::Image>();
  const struct {
    int32_t state;
    const char* sprite;  // empty: the image stays as it was
  } cases[] = {{1, "SPR_Icon_MiniMap_Quest01"}, {3, "SPR_Icon_MiniMap_Quest02"}, {0, "SPR_Icon_MiniMap_Quest02"},
               {2, "SPR_Icon_MiniMap_Quest01"}, {4, "SPR_Icon_MiniMap_Quest01"}};
  for (const auto& c : cases) {
    icon->LoadQuestIconImg(c.state);
    Tick(2);
    ASSERT_NE(icon->_imgIcon->sprite(), nullptr) << c.state;
    EXPECT_EQ(icon->_imgIcon->sprite()->name(), c.sprite) << c.state;
  }
}

}  // namespace
}  // namespace hudtest
