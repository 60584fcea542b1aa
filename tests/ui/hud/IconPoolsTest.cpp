// The map icon pools: the last icon returned is the next handed out, a
// return of an icon not in use changes nothing, a kind whose template fails
// to load hands out nothing, and copies of a loaded template come at once.
#include <gmock/gmock.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITestDriver.h"
#include "messages/common/PartyRecords_records.h"
#include "shell/EventManager.h"
#include "state/cMonsterPawnData.h"
#include "support/HudFixture.h"
#include "ui/hud/minimap/MapIconPools.h"

namespace hudtest {
namespace {

using VORN::MovingEntry_PAWN;
using VORN::MovingIconEntry;
using VORN::WorldEntry_PLACE;
using VORN::WorldIconEntry;

// Both factories sit on one game object and share one pool transform, so making that object
// inactive through either factory stops both. Requests take a callback rather than returning an
// icon: the first request for a kind has to load its template and answers some frames later, while
// later ones answer inside the call. The tests tell the two cases apart by whether they tick
// before looking at the result.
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
    // A broken template: its object carries no icon.
    engine::Templates::Register("PAWNICON_GUILD", [](engine::TemplateContext&) {});
    // These are the sprite names that the quest state and kind form tests below expect to find on
    // the image.
    engine::SpriteAtlas::Register("UIAtlas_Content_MapMark", {"SPR_Icon_MiniMap_Quest01", "SPR_Icon_MiniMap_Quest02",
                                                              "SPR_Icon_MiniMap_Party", "SPR_Icon_MiniMap_Murder"});
  }
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject* go = engine::GameObject::Create("minimap");
    // The transform is set by hand because the component is added in code here, and the world
    // factory takes over the same one.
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
      // Waits at most 20 ticks for the icon just asked for, and not at all when the callback
      // already ran inside the call. Asking one at a time keeps the result in request order. A
      // kind that never arrives leaves the vector short instead of hanging, so callers check its
      // size before indexing.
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
  // The middle icon goes back, so the match below cannot come from handing out the first or the
  // last one made.
  moving->ReturnIcon(first[1]);
  EXPECT_FALSE(first[1]->gameObject()->activeSelf());
  // The idle stack holds just this icon, so the request takes it and makes no copy. All three are
  // in use again afterwards.
  EXPECT_EQ(Rent(1), std::vector<MovingIconEntry*>{first[1]});
  // All back, then three again: last in, first out.
  for (MovingIconEntry* icon : first) moving->ReturnIcon(icon);
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PERSON), 3u);
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PERSON), 0u);
  // The loop returned first[0], first[1], first[2] in that order, leaving first[2] on top of the
  // stack. Three requests therefore pop 2, 1, 0.
  EXPECT_THAT(Rent(3), ::testing::ElementsAre(first[2], first[1], first[0]));
}

TEST_F(hud_icons, ASecondReturnIsIgnoredAndLogged) {
  std::vector<MovingIconEntry*> icons = Rent(2);
  moving->ReturnIcon(icons[0]);
  // The icon is already idle here. If this call pushed it again, the stack would hold it twice and
  // two later requests would share one icon; the counts of one idle and one in use show that it
  // does not.
  moving->ReturnIcon(icons[0]);
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PERSON), 1u);
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PERSON), 1u);
  EXPECT_EQ(CountErrors("returned but not in use: PAWNICON_PERSON"), 1u);
  // Handed out once more, it is not handed out twice.
  std::vector<MovingIconEntry*> again = Rent(2);
  // The first request pops the single idle icon. The stack is then empty, so the second one gets a
  // new copy.
  EXPECT_EQ(again[0], icons[0]);
  EXPECT_NE(again[1], icons[0]);
  // A reset returns every icon in use to its stack.
  moving->Init();
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PERSON), 0u);
  // In use before the reset were icons[0], icons[1] and the new again[1], which makes the three
  // idle ones.
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PERSON), 3u);
}

TEST_F(hud_icons, AKindWhoseTemplateFailsHandsOutNothingAndAnInactivePoolDropsRequests) {
  int handed = 0;
  // The object of this template has no icon component, so the callback is never run, not even with
  // a null icon. The 20 ticks give the load time to finish before the counter is read.
  moving->RentIcon(MovingEntry_PAWN::PAWNICON_GUILD, [&handed](MovingIconEntry*) { ++handed; });
  Tick(20);
  EXPECT_EQ(handed, 0);
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_GUILD), 0u);
  // World icons follow the same rules.
  WorldIconEntry* portal = nullptr;
  world->RentIcon(WorldEntry_PLACE::ICON_PORTAL, [&portal](WorldIconEntry* icon) { portal = icon; });
  // The first world request has to load its template, so the icon is there after the ticks.
  Tick(20);
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->GetObjectName(), WorldEntry_PLACE::ICON_PORTAL);
  // With the template loaded a copy comes at once.
  WorldIconEntry* copy = nullptr;
  world->RentIcon(WorldEntry_PLACE::ICON_PORTAL, [&copy](WorldIconEntry* icon) { copy = icon; });
  // No tick lies between the request and this check, which proves that the callback ran inside the
  // call.
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, portal);
  // The world factory lives on this same object, so it goes inactive too. The portal template is
  // loaded by now and an active pool would answer at once, which is why the check needs no ticks.
  moving->gameObject()->SetActive(false);
  world->RentIcon(WorldEntry_PLACE::ICON_PORTAL, [&handed](WorldIconEntry*) { ++handed; });
  EXPECT_EQ(handed, 0);
}

TEST_F(hud_icons, ReturningAKindTakesBackOnlyThatKindsIconsInUse) {
  std::vector<MovingIconEntry*> people = Rent(3);
  std::vector<MovingIconEntry*> party = Rent(2, MovingEntry_PAWN::PAWNICON_PARTY);
  ASSERT_EQ(people.size(), 3u);
  ASSERT_EQ(party.size(), 2u);
  // One person goes back early, leaving two in use for the call below to collect. One idle plus
  // two gives the three expected, and a count of four would mean the early one was pushed twice.
  moving->ReturnIcon(people[0]);
  moving->ReturnAllOfType(MovingEntry_PAWN::PAWNICON_PERSON);
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PERSON), 0u);
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PERSON), 3u) << "the one returned before counts once";
  for (MovingIconEntry* icon : people) EXPECT_FALSE(icon->gameObject()->activeSelf());
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PARTY), 2u);
  // A kind without any icons must be accepted quietly, without an error in the log.
  moving->ReturnAllOfType(MovingEntry_PAWN::PAWNICON_BARON);  // a kind never rented
  EXPECT_EQ(CountErrors("map icon"), 0u);
}

TEST_F(hud_icons, APlacesIconNamesItsObjectAndShowsItsQuestState) {
  auto* icon = engine::GameObject::Create("place")->AddComponent<WorldIconEntry>();
  // Without a place the index reads as 0 instead of failing on the missing record.
  EXPECT_EQ(icon->GetObjectIndex(), 0);
  auto place = std::make_shared<VORN::PortalInfo>();
  place->ObjectIndex = 4401;
  icon->SetPortalInfo(place);
  EXPECT_EQ(icon->GetObjectIndex(), 4401);
  icon->_imgIcon = engine::GameObject::Create("img")->AddComponent<engine::Image>();
  // The cases share one image and depend on their order. States 1 and 2 give Quest01 and state 3
  // gives Quest02, while 0 and 4 expect the name that the case before them left behind. Reordering
  // the rows changes what those two must expect.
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

TEST_F(hud_icons, APartyMembersIconTakesItsActorsIdAndShowsThePartyMark) {
  MovingIconEntry* icon = Rent(1).at(0);
  auto data = VORN::cMonsterPawnData::New();
  data->SetPawnId(5);
  data->SetFamilyUid(9001);
  icon->SetBasePawnData(data);
  auto member = std::make_shared<VORN::NetPacket::sNetPartyCharacterInfoT>();
  member->ActorId = 77;
  // The actor id of the member replaces the pawn id, so 5 becomes 77. The family id stays at the
  // 9001 taken from the pawn data.
  icon->SetPartyMemberData(member);
  EXPECT_EQ(icon->PawnId(), 77);
  EXPECT_EQ(icon->FamilyUid(), 9001u) << "the record carries no family";
  EXPECT_EQ(icon->PartyCharInfo(), member);
  EXPECT_EQ(icon->GetBassePawnData(), data) << "the other bindings stay";
  // The kind form loads the mark of the few kinds a screen names this way.
  icon->_iconImg = engine::GameObject::Create("img")->AddComponent<engine::Image>();
  // A quarter turn is set before the loop so that the last check can tell a kept rotation from one
  // reset to zero.
  icon->transform()->SetLocalRotation(engine::Quaternion::Euler({0, 0, 90}));
  // The order matters here as well: the squad row expects the party mark left by the row above,
  // and the tower row the mark left by the baron.
  const struct {
    MovingEntry_PAWN kind;
    const char* sprite;  // after the call; the previous one stays for other kinds
  } cases[] = {{MovingEntry_PAWN::PAWNICON_PARTY, "SPR_Icon_MiniMap_Party"},
               {MovingEntry_PAWN::PAWNICON_SQUAD, "SPR_Icon_MiniMap_Party"},
               {MovingEntry_PAWN::PAWNICON_BARON, "SPR_Icon_MiniMap_Murder"},
               {MovingEntry_PAWN::MOBICON_GVGREDTOWER, "SPR_Icon_MiniMap_Murder"}};
  for (const auto& c : cases) {
    icon->ChangeIcon(c.kind);
    Tick(2);
    ASSERT_NE(icon->_iconImg->sprite(), nullptr) << static_cast<int>(c.kind);
    EXPECT_EQ(icon->_iconImg->sprite()->name(), c.sprite) << static_cast<int>(c.kind);
  }
  EXPECT_NEAR(icon->transform()->localEulerAngles().z, 90.0f, 0.01f) << "the kind form keeps the rotation";
}

TEST_F(hud_icons, ARegisteredIconIsItsKindsTemplateAndANewEntryIgnoresIdleOnes) {
  // Without a template the first party icon arrives frames later.
  MovingIconEntry* late = nullptr;
  moving->RentIcon(MovingEntry_PAWN::PAWNICON_PARTY, [&late](MovingIconEntry* icon) { late = icon; });
  // Nothing has ticked since the request, so the load is still under way and competes with the
  // registration below.
  EXPECT_EQ(late, nullptr);
  moving->Init();  // nothing in use yet, and no load is undone by it
  auto* own = engine::GameObject::Create("own")->AddComponent<MovingIconEntry>();
  // The kind has to be set before registering, because RegisterIcon takes just the icon and no
  // kind.
  own->SetTypeName(MovingEntry_PAWN::PAWNICON_PARTY);
  moving->RegisterIcon(own);
  MovingIconEntry* now = nullptr;
  moving->RentIcon(MovingEntry_PAWN::PAWNICON_PARTY, [&now](MovingIconEntry* icon) { now = icon; });
  ASSERT_NE(now, nullptr) << "a registered template is copied at once";
  EXPECT_NE(now, own);
  EXPECT_EQ(now->GetTypeName(), MovingEntry_PAWN::PAWNICON_PARTY);
  Tick(20);
  ASSERT_NE(late, nullptr) << "the load started before still hands its icon out";
  // The load finishes after the registration. It still serves the waiting request, but does not
  // replace the template that was there first.
  EXPECT_EQ(moving->Pool().TemplateOf(MovingEntry_PAWN::PAWNICON_PARTY), own) << "the first template stays";
  // A new entry is made even with an idle one waiting.
  moving->ReturnIcon(now);
  MovingIconEntry* fresh = nullptr;
  moving->CreateIconEntry(MovingEntry_PAWN::PAWNICON_PARTY, [&fresh](MovingIconEntry* icon) { fresh = icon; });
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, now);
  EXPECT_EQ(moving->Pool().IdleCount(MovingEntry_PAWN::PAWNICON_PARTY), 1u);
  // In use are the late icon and the fresh one. The returned icon accounts for the single idle
  // entry, and the registered template is counted in neither number.
  EXPECT_EQ(moving->Pool().InUseCount(MovingEntry_PAWN::PAWNICON_PARTY), 2u);
  // World icons: the same, and an inactive pool makes nothing.
  auto* place = engine::GameObject::Create("place")->AddComponent<WorldIconEntry>();
  place->SetObjectName(WorldEntry_PLACE::ICON_PORTAL);
  world->RegisterIcon(place);
  WorldIconEntry* copy = nullptr;
  world->CreateWorldIconEntry(WorldEntry_PLACE::ICON_PORTAL, [&copy](WorldIconEntry* icon) { copy = icon; });
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetObjectName(), WorldEntry_PLACE::ICON_PORTAL);
  world->gameObject()->SetActive(false);
  WorldIconEntry* none = nullptr;
  // The same call with the same template gave a copy at once a few lines up, so the null comes
  // from the inactive object alone.
  world->CreateWorldIconEntry(WorldEntry_PLACE::ICON_PORTAL, [&none](WorldIconEntry* icon) { none = icon; });
  EXPECT_EQ(none, nullptr);
}

TEST_F(hud_icons, PressingAShownPlacesIconNamesItsPlace) {
  std::vector<std::shared_ptr<VORN::PortalInfo>> clicked;
  rx::Disposable sub = VORN::EventManager::OnEventAsObservable<VORN::cZoneMapIconClickEvent>(
                           VORN::eEventType::ZONEMAP_PORTALICON_CLICK)
                           .Subscribe([&clicked](const std::shared_ptr<VORN::cZoneMapIconClickEvent>& e) {
                             // A missing event is stored as a null place, so it fails the
                             // comparison below instead of crashing the callback.
                             clicked.push_back(e ? e->_portalInfo : nullptr);
                           });
  engine::GameObject* go = engine::GameObject::Create("portal");
  // The object starts hidden, so that PlaySetActive is what shows it, after the button, the icon
  // and the place are all there.
  go->SetActive(false);
  go->AddComponent<engine::Button>();
  auto* icon = go->AddComponent<WorldIconEntry>();
  auto place = std::make_shared<VORN::PortalInfo>();
  place->ObjectIndex = 812;
  icon->SetPortalInfo(place);
  icon->PlaySetActive();
  engine::UITestDriver::Press(go);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], place);
  // A second showing adds no second listener; the place is read at the press.
  go->SetActive(false);
  auto other = std::make_shared<VORN::PortalInfo>();
  other->ObjectIndex = 813;
  icon->SetPortalInfo(other);
  icon->PlaySetActive();
  engine::UITestDriver::Press(go);
  // One press adds one entry, so two presses make two. A listener added again by the second
  // showing would have made three.
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[1], other);
  // An icon without a button raises nothing.
  engine::GameObject* plain = engine::GameObject::Create("plain");
  plain->AddComponent<WorldIconEntry>()->SetPortalInfo(place);
  engine::UITestDriver::Press(plain);
  EXPECT_EQ(clicked.size(), 2u);
  // The callback refers to the local vector, so the subscription has to end before the test
  // returns.
  sub.Dispose();
}

}  // namespace
}  // namespace hudtest
