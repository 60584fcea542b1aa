// The marks over pawns and the silhouette passes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Sprite.h"
#include "pawns/model/PawnMarks.h"
#include "state/models/cQuestData.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tests/pawns/support/PawnTestSupport.h"

namespace {

using Mark = VORN::PawnQuestMark::eQuestMarkType;

// Quest-mark sprites by (quest type, mark type).
struct MarkWindows final : VORN::IPawnWindows {
  // Keyed by the enum values cast to int, as the lookup below casts them. The pointers are not
  // owned: a test that fills the table keeps its sprites alive for as long as marks may ask.
  std::map<std::pair<int32_t, int32_t>, engine::Sprite*> sprites;
  // The output is written on a miss too, with null, so a caller never keeps a sprite from an
  // earlier lookup. A pair stored with a null sprite answers false like an absent one.
  bool TryGetQuestMark(VORN::eQuestType type, int32_t mark, engine::Sprite*& sprite) override {
    auto it = sprites.find({static_cast<int32_t>(type), mark});
    sprite = it == sprites.end() ? nullptr : it->second;
    return sprite != nullptr;
  }
};

class pawn_marks : public pawntest::PawnTest {
 public:
  void SetUp() override {
    PawnTest::SetUp();
    // Set after the base set-up, so that this fixture's mark table is the one in force when a mark
    // looks up its sprite.
    VORN::PawnServices::Set({&pawnWorld, &marks, nullptr, &camera, &floating});
  }
  // A quest whose table record has nothing filled in but its type; the marks are chosen from that
  // type and the state set here.
  std::shared_ptr<VORN::cQuestData> Quest(VORN::eQuestType type, VORN::cQuestData::E_QUEST_STATE state) {
    auto basic = std::make_shared<VORN::tbl::cQuestBasicTable_Record>();
    basic->QUEST_TYPE = type;
    auto quest = VORN::cQuestData::Create(basic);
    quest->SetQuestState(state);
    return quest;
  }
  MarkWindows marks;
};

TEST_F(pawn_marks, QuestMarksFollowTheQuestStateAndTheSpritesLoaded) {
  using S = VORN::cQuestData::E_QUEST_STATE;
  // Both ends of a quest's life map to no mark: one not yet open to the player and one already
  // handed in.
  const struct {
    S state;
    Mark mark;
  } states[] = {{S::QUEST_NONE, Mark::NONE},          {S::QUEST_CAN_ACCEPT, Mark::ACCEPTABLE},
                {S::QUEST_DOING, Mark::ONGOING},      {S::QUEST_CAN_COMPLETE, Mark::COMPLETABLE},
                {S::QUEST_COMPLETE, Mark::NONE}};
  for (const auto& c : states)
    EXPECT_EQ(VORN::PawnQuestMark::GetQuestMarkType(*Quest(VORN::eQuestType::SUB, c.state)), c.mark);

  auto sprite = std::make_unique<engine::Sprite>("QuestMark_Sub_Acceptable", "QuestMarks");
  // The one pair registered so far. A quest in DOING asks for (SUB, ONGOING) and finds nothing,
  // which the second call below relies on.
  marks.sprites[{static_cast<int32_t>(VORN::eQuestType::SUB), static_cast<int32_t>(Mark::ACCEPTABLE)}] = sprite.get();
  auto* mark = engine::GameObject::Create("PAWN_QuestMark")->AddComponent<VORN::PawnQuestMark>();
  EXPECT_EQ(mark->ShowNPCQuestMark(Quest(VORN::eQuestType::SUB, S::QUEST_CAN_ACCEPT)), sprite.get());
  EXPECT_EQ(mark->SpriteRenderer()->sprite(), sprite.get());
  EXPECT_TRUE(mark->SpriteRenderer()->enabled());
  // No sprite for that state: none answered, the sprite shown before stays.
  EXPECT_EQ(mark->ShowNPCQuestMark(Quest(VORN::eQuestType::SUB, S::QUEST_DOING)), nullptr);
  // The null answer alone tells the caller of the miss. The renderer is left as it was, so a
  // failed lookup does not blank a visible mark.
  EXPECT_EQ(mark->SpriteRenderer()->sprite(), sprite.get());
  EXPECT_EQ(mark->ShowNPCQuestMark(nullptr), nullptr);
  EXPECT_FALSE(mark->gameObject()->activeSelf()) << "no quest: hidden";

  // On a mark whose parent is inactive the types are kept, the sprite stays off.
  engine::GameObject* parent = engine::GameObject::Create("Monster");
  auto* monsterMark = engine::GameObject::Create("PAWN_QuestMark")->AddComponent<VORN::PawnQuestMark>();
  monsterMark->transform()->SetParent(parent->transform(), false);
  parent->SetActive(false);
  // The sprite is registered before the mark is shown, so the renderer staying off below comes
  // from the inactive parent and not from a failed lookup.
  marks.sprites[{static_cast<int32_t>(VORN::eQuestType::MAIN), static_cast<int32_t>(Mark::TARGET)}] = sprite.get();
  monsterMark->ShowMonsterQuestMark(VORN::eQuestType::MAIN);
  EXPECT_EQ(monsterMark->QuestMarkType(), Mark::TARGET);
  EXPECT_FALSE(monsterMark->SpriteRenderer()->enabled());
  parent->SetActive(true);
  // Shown a second time once the parent is active: it is after this call that the renderer is
  // expected to be on and to carry the sprite.
  monsterMark->ShowMonsterQuestMark(VORN::eQuestType::MAIN);
  EXPECT_TRUE(monsterMark->SpriteRenderer()->enabled());
  EXPECT_EQ(monsterMark->SpriteRenderer()->sprite(), sprite.get());
}

TEST_F(pawn_marks, TheLeaderTargetMarkSitsOverTheHeadAndTheSilhouetteAddsBothPasses) {
  engine::GameObject* pawn = engine::GameObject::Create("Pawn");
  // A pawn away from the origin tells local from world coordinates: a world position written as a
  // local one would give x 3 and z 4 below instead of 0.
  pawn->transform()->SetPosition({3, 0, 4});
  engine::GameObject* head = engine::GameObject::Create("Head");
  head->transform()->SetParent(pawn->transform(), false);
  head->transform()->SetLocalPosition({0.2f, 1.7f, 0.1f});
  auto* target = engine::GameObject::Create("PAWN_PartyLeaderTarget")->AddComponent<VORN::PawnPartyLeaderTarget>();
  target->transform()->SetParent(pawn->transform(), false);
  target->SetAddHeight(0.5f);
  target->SetPosition(head->transform());
  // The head's local height plus the added height: 1.7 + 0.5 = 2.2. The head's sideways offsets,
  // 0.2 and 0.1, are dropped, so the mark stays centred over the pawn.
  EXPECT_NEAR(target->transform()->localPosition().y, 2.2f, 1e-5f);
  EXPECT_EQ(target->transform()->localPosition().x, 0.0f);
  EXPECT_EQ(target->transform()->localPosition().z, 0.0f);

  // One renderer holds the mask already, one holds nothing of the two.
  Tick(5);  // the factory's materials
  ASSERT_NE(factory->SilhouetteMaskMaterial(), nullptr);
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B");
  a->transform()->SetParent(pawn->transform(), false);
  b->transform()->SetParent(pawn->transform(), false);
  auto* ra = a->AddComponent<engine::MeshRenderer>();
  auto* rb = b->AddComponent<engine::MeshRenderer>();
  // This renderer starts with one material and ends with three, as both passes are added without
  // looking for the mask already there. The other starts empty and ends with two. Had both SetUp
  // routines run to their end, the counts would be five and four.
  ra->SetSharedMaterials({factory->SilhouetteMaskMaterial()});
  auto* silhouette = pawn->AddComponent<VORN::PawnSilhouette>();
  silhouette->SetUp();
  silhouette->SetUp();  // the first routine is stopped; the second does the work
  Tick(2);
  ASSERT_EQ(ra->sharedMaterials().size(), 3u) << "one pass twice";
  EXPECT_EQ(rb->sharedMaterials().size(), 2u);
  // The order matters to this check as well as the count: the mask comes first, the fill after it.
  EXPECT_EQ(rb->sharedMaterials()[0].Get(), factory->SilhouetteMaskMaterial());
  EXPECT_EQ(rb->sharedMaterials()[1].Get(), factory->SilhouetteFillMaterial());
}

}  // namespace
