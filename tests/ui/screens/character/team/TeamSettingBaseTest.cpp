// The formation base under the smallest window that derives from it, built by
// the base's own template parts over the twelve-hero table: taps and drops
// placing heroes from the list, moves and swaps between the slots with their
// sounds, the leader's slot, the party counted into the registered heroes,
// and the list's cards following the team.
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "state/cFamilyData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/team/UIPanel_TeamSettingBase.h"

namespace screentest {
namespace {

using VORN::UIPanel_TeamSettingBase;
using VORN::UISlot_PlayerCharacter;
using VORN::UISlot_TeamEntryBase;
namespace FormationRules = VORN::TeamSetting;
using FormationSounds = std::vector<std::string>;

// The derived window's share: the owned heroes, the base's drags as the
// list's drag actions, a tap on a card selecting it.
class FormationBoard : public UIPanel_TeamSettingBase {
  VORN_ENGINE_TYPE(FormationBoard, UIPanel_TeamSettingBase)

 public:
  // Turns each owned hero into one card entry before a single Setup call hands the list all the
  // entries and the three drag handlers together. Index and uid go into both the entry and its
  // sync data, from the same info, so the two agree.
  void InitCharacterList() override {
    // The callbacks below outlive this call inside the params, so they capture this reference by
    // value and test it before use.
    engine::Ref<FormationBoard> self(this);
    auto params = std::make_shared<VORN::UIEntry_CharacterList::cCharacterListSetupParams>();
    for (const auto& info : OwnCharacterInfos()) {
      auto r = std::make_shared<UISlot_PlayerCharacter::cPlayerChracterSetupParams>();
      r->characterIndex = info.index;
      r->characterUid = info.Uid;
      r->isClickable = true;
      r->characterSlotSyncData = std::make_shared<VORN::cCharacterSlotSyncData>(info.index, info.Uid, 0);
      // A tap only selects. The hero reaches the team through a later tap on a slot, which is why
      // the tests go Pick, then PlaceOn.
      r->characterSlotSyncData->actClick = [self](UISlot_PlayerCharacter* slot, int64_t index, const std::string&) {
        if (self) self->SelectPlayerCharacterSlot(slot, index);
      };
      params->slotInitDatas.push_back(r);
    }
    params->onBeginDrag = [self](engine::PointerEventData& e, DragAxis a) {
      if (self) self->OnCharacterSlotBeginDrag(e, a);
    };
    params->onDrag = [self](engine::PointerEventData& e, DragAxis a) {
      if (self) self->OnCharacterSlotDrag(e, a);
    };
    params->onEndDrag = [self](engine::PointerEventData& e, DragAxis a) {
      if (self) self->OnCharacterSlotEndDrag(e, a);
    };
    entryCharacterList->Setup(engine::AnyList{engine::Any(params), false, true, int64_t{0}});
  }
};
VORN_REGISTER_TYPE(FormationBoard)

class TeamSettingBaseTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "heroes"; }
  void RegisterTemplates() override {
    ScreenBed::RegisterTemplates();
    VORN::RegisterWindowTemplate<FormationBoard>(
        [](engine::TemplateContext& t, FormationBoard& p) { VORN::BuildTeamSettingBaseAt(t, p); });
  }
  void SetUp() override {
    ScreenBed::SetUp();
    // Uid comes first, then character index: 9001 is 105, 9002 is 101, 9003 is 103 and 9004 is
    // 107. Cards are looked up by index while team slots report uids, so the tests switch between
    // the two.
    state.Hero(9001, 105, 30).Hero(9002, 101, 7).Hero(9003, 103, 20).Hero(9004, 107, 12).Apply();
    // The field team: 9002 leads alone.
    state.FieldTeam({{9002, 101}, {0, 0}, {0, 0}});
  }
  // State must be set up before this call, since a test that wants another field team replaces it
  // first. Gives null when the window did not open, and the ticks run only when it did.
  FormationBoard* OpenBoard() {
    board = Open<FormationBoard>(std::nullopt, 4);
    if (board) Tick(3);
    return board;
  }
  UISlot_PlayerCharacter* Card(int64_t index) const { return board->EntryCharacterList()->GetViewItem(index); }
  // The clock moves on by kClickGap before the click, so two picks in a row are never closer than
  // that. A failed ASSERT leaves only this helper, and the test itself runs on.
  void Pick(int64_t index) {
    ASSERT_NE(Card(index), nullptr) << index;
    Advance(kClickGap);
    Card(index)->EmitClickEvent();
    Tick();
  }
  // A tap on team slot t's area, with the card picked before.
  void PlaceOn(int32_t t) { ASSERT_TRUE(PressDirect(board->TeamSlot(t)->btnEmpty.Get())); }
  // The registered flag is asked first because a blanked slot may still carry its old uid. An
  // empty slot reads as 0.
  uint64_t UidAt(int32_t t) const {
    UISlot_TeamEntryBase* s = board->TeamSlot(t);
    return s->IsRegistedSlot() ? s->RegistedCharacterUid() : 0;
  }
  std::vector<uint64_t> Team() const { return {UidAt(0), UidAt(1), UidAt(2)}; }
  // Reading drains the log: each call reports only what was played since the last one, and sounds
  // other than these two are dropped with it. The first three characters are cut, so "SE
  // SE_UI_CHARACTER_REMOVE" comes out as "SE_UI_CHARACTER_REMOVE" and matches the constants below.
  FormationSounds Sounds() {
    FormationSounds out;
    for (const auto& s : sound->played)
      if (s == "SE SE_UI_CHARACTER_FORMATION" || s == "SE SE_UI_CHARACTER_REMOVE") out.push_back(s.substr(3));
    sound->played.clear();
    return out;
  }
  static engine::Vector2 CentreOf(engine::Component* c) {
    return engine::RectTransformUtility::WorldToScreenPoint(c->transform()->position());
  }

  // Null until OpenBoard fills it. Card, PlaceOn and UidAt use it unchecked, so a fixture test
  // asserts OpenBoard before anything else.
  FormationBoard* board = nullptr;
};

const std::string kFormationPlaceSound = "SE_UI_CHARACTER_FORMATION";
const std::string kFormationRemoveSound = "SE_UI_CHARACTER_REMOVE";

TEST(TeamSettingRulesTest, AdmissionMovesAndSwaps) {
  runtime::HashSet<uint64_t> three;
  for (uint64_t uid : {1u, 2u, 3u}) three.Add(uid);
  runtime::HashSet<uint64_t> two;
  for (uint64_t uid : {1u, 2u}) two.Add(uid);
  struct Admit {
    const runtime::HashSet<uint64_t>* registered;
    uint64_t uid;
    bool owned;
    bool admitted;
  };
  // The limit of three holds only for uids not yet in the set: with 1, 2 and 3 counted, 9 is
  // refused but 2 passes.
  const Admit admits[] = {
      {&two, 9, true, true},    {&three, 9, true, false},  // no fourth hero
      {&three, 2, true, true},  {&two, 9, false, false},   // a counted hero again; a hero not owned
  };
  for (const auto& a : admits) EXPECT_EQ(FormationRules::Registry(*a.registered, a.uid, a.owned), a.admitted) << a.uid;

  using K = FormationRules::Step::Kind;
  // Slot 0 blanked still carries its uid: a move takes it on.
  const FormationRules::Board board = {{{false, 11}, {true, 22}, {true, 33}}};
  // The source slot is cleared before the target is filled, and uid 11 travels although slot 0 is
  // flagged empty.
  EXPECT_EQ(FormationRules::Move(board, 0, 1), (std::vector<FormationRules::Step>{{K::Remove, 0, 0}, {K::Registry, 1, 11}}));
  // Both slots are emptied before either is filled, so no hero stands in two slots at once: 22
  // leaves slot 1 for 2, then 33 leaves slot 2 for 1.
  EXPECT_EQ(FormationRules::Swap(board, 1, 2),
            (std::vector<FormationRules::Step>{{K::Remove, 1, 0}, {K::Remove, 2, 0}, {K::Registry, 2, 22}, {K::Registry, 1, 33}}));
  // Slots run from 0 to 2. An index outside that range, 3 here and -1 below, yields no steps at
  // all, not half a move.
  EXPECT_TRUE(FormationRules::Move(board, 0, 3).empty());
  EXPECT_TRUE(FormationRules::Swap(board, -1, 0).empty());
}

TEST_F(TeamSettingBaseTest, TapsPlaceMoveAndSwapHeroesWithTheirSounds) {
  ASSERT_NE(OpenBoard(), nullptr);
  ASSERT_FALSE(Shown(board->_slotCharacterOnDrag.Get())) << "the drag image waits for a drag";
  for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(board->TeamSlot(i)->teamSlotIndex(), i);

  Pick(105);
  PlaceOn(1);
  // Slot 0 reads 0 although 9002 leads the field team: opening the board does not put the field
  // team into the slots.
  EXPECT_EQ(Team(), (std::vector<uint64_t>{0, 9001, 0}));
  EXPECT_EQ(Sounds(), (FormationSounds{kFormationPlaceSound}));
  EXPECT_TRUE(Card(105)->IsRegistried()) << "the list marks the hero in the team";
  EXPECT_EQ(board->CurSelectCharacterIndex(), -1) << "a placement drops the pick";
  PlaceOn(2);
  EXPECT_EQ(Team(), (std::vector<uint64_t>{0, 9001, 0})) << "nothing picked: the tap does nothing";

  Pick(101);
  PlaceOn(2);
  Pick(105);
  PlaceOn(0);
  EXPECT_EQ(Team(), (std::vector<uint64_t>{9001, 0, 9002})) << "a hero placed again moves";
  // One placement for 101, then a removal and a placement as 105 moves from slot 1 to slot 0. The
  // tap with nothing picked falls in this span too, so the list also shows it was silent.
  EXPECT_EQ(Sounds(), (FormationSounds{kFormationPlaceSound, kFormationRemoveSound, kFormationPlaceSound}));
  Pick(105);
  PlaceOn(0);
  EXPECT_EQ(Sounds(), FormationSounds{}) << "its own slot changes nothing";

  Pick(101);
  PlaceOn(0);
  EXPECT_EQ(Team(), (std::vector<uint64_t>{9002, 0, 9001})) << "onto an occupied slot the two swap";
  // The same order as the Swap rule: two removals, then two placements.
  EXPECT_EQ(Sounds(), (FormationSounds{kFormationRemoveSound, kFormationRemoveSound, kFormationPlaceSound, kFormationPlaceSound}));
  EXPECT_TRUE(Card(101)->IsRegistried());
  EXPECT_TRUE(Card(105)->IsRegistried());
  EXPECT_TRUE(board->RegistedCharacterIndices().Contains(101));
  EXPECT_TRUE(board->RegistedCharacterUids().Contains(9001));

  // Two taps on the slots: the first stores, the second moves or swaps.
  board->OnCharacterChangeSlot(2);
  // Slot 2 holds 9001 and slot 1 is empty, so the pair of calls is a move. The next pair, 1 then
  // 0, meets two filled slots and swaps them.
  board->OnCharacterChangeSlot(1);
  EXPECT_EQ(Team(), (std::vector<uint64_t>{9002, 9001, 0}));
  EXPECT_TRUE(Shown(board->TeamSlot(1)->btnClear.Get()));
  EXPECT_FALSE(Shown(board->TeamSlot(2)->btnClear.Get()));
  board->OnCharacterChangeSlot(1);
  board->OnCharacterChangeSlot(0);
  EXPECT_EQ(Team(), (std::vector<uint64_t>{9001, 9002, 0})) << "the leader's hero may be swapped away";
  // Throws away the sounds of the move and the swap, so the last check sees only what the clearing
  // plays.
  Sounds();

  // The leader's slot (0) clears only by force; another slot by its button.
  ASSERT_TRUE(PressDirect(board->TeamSlot(1)->btnClear.Get()));
  EXPECT_EQ(Team(), (std::vector<uint64_t>{9001, 0, 0}));
  EXPECT_FALSE(Card(101)->IsRegistried());
  board->OnCharacterRemovedFromSlot(0);
  EXPECT_EQ(Team(), (std::vector<uint64_t>{9001, 0, 0}));
  // A single removal: the unforced call on slot 0 left the hero in place and made no sound either.
  EXPECT_EQ(Sounds(), (FormationSounds{kFormationRemoveSound}));
}

TEST_F(TeamSettingBaseTest, ThePartyCountsAndAFourthHeroIsRefused) {
  // Replaces the lone leader from SetUp, and must come before the board opens.
  state.FieldTeam({{9001, 105}, {9002, 101}, {9003, 103}});
  ASSERT_NE(OpenBoard(), nullptr);
  // The count comes from the field team while the slots are still blank, which is why the checks
  // below see a refusal on an empty board.
  EXPECT_EQ(board->RegistedCharacterUids().Count(), 3);
  EXPECT_TRUE(board->RegistedCharacterIndices().Contains(103));

  Pick(107);
  PlaceOn(0);
  EXPECT_EQ(Team(), (std::vector<uint64_t>{0, 0, 0})) << "three heroes counted refuse a fourth";
  EXPECT_EQ(Sounds(), FormationSounds{});
  Pick(101);
  PlaceOn(2);
  EXPECT_EQ(Team(), (std::vector<uint64_t>{0, 0, 9002})) << "a party hero is no new one";

  // Blanking the team takes the leader's hero out of the count too.
  Pick(105);
  PlaceOn(0);
  // The slots hold 9001, 0 and 9002 at this point, so both a leader and another hero are blanked.
  board->InitBarrackProperty();
  EXPECT_EQ(Team(), (std::vector<uint64_t>{0, 0, 0}));
  EXPECT_FALSE(board->RegistedCharacterUids().Contains(9001));
  EXPECT_FALSE(Card(105)->IsRegistried());
  Pick(107);
  PlaceOn(1);
  // The hero refused at the start now gets in, which shows that the count fell below three.
  EXPECT_EQ(UidAt(1), 9004u);
}

TEST_F(TeamSettingBaseTest, AVerticalDropOnASlotPlacesAndOneOverTheListDoesNot) {
  ASSERT_NE(OpenBoard(), nullptr);
  UISlot_PlayerCharacter* card = Card(103);
  ASSERT_NE(card, nullptr);
  const engine::Vector2 start = CentreOf(card);
  const engine::Vector2 slot = CentreOf(board->TeamSlot(2));
  // Confirms that the aim point hits slot 2, so a failed drop later cannot be blamed on the
  // coordinates.
  ASSERT_TRUE(board->IsTeamSlotContainPointer(2, slot));

  // A finger from a tapped card across the list, through the window's hit
  // test: the card it carries follows it.
  const auto drag = [&](UISlot_PlayerCharacter* from, engine::Vector2 over) {
    // The card is tapped first so that it is the selected one when the drag begins.
    EXPECT_TRUE(Click(from->BtnClick()));
    const engine::Vector2 at = CentreOf(from);
    engine::EventSystem::PointerDown(at);
    // Up off the list first: the drag's axis is read from its first steps.
    engine::EventSystem::PointerMove({at.x + 2, at.y + 40});
    engine::EventSystem::PointerMove({at.x + 3, at.y + 80});
    engine::EventSystem::PointerMove(over);
    // Read while the finger is still down, because the image is hidden again once the drag ends.
    const bool imageShown = Shown(board->_slotCharacterOnDrag.Get());
    engine::EventSystem::PointerUp(over);
    Tick();
    return imageShown;
  };
  // Dropped on the card's own centre, which lies over the list and not over a slot.
  EXPECT_TRUE(drag(card, start)) << "the card follows the finger";
  EXPECT_EQ(UidAt(2), 0u) << "the finger lifted over the list";
  EXPECT_FALSE(Shown(board->_slotCharacterOnDrag.Get()));

  ASSERT_NE(Card(105), nullptr);
  EXPECT_TRUE(drag(Card(105), slot));
  EXPECT_EQ(UidAt(2), 9001u);
  // Covers both drags, as nothing drained the log between them: the drop over the list played no
  // placement sound.
  EXPECT_EQ(Sounds(), (FormationSounds{kFormationPlaceSound}));
  EXPECT_FALSE(Shown(board->_slotCharacterOnDrag.Get()));
}

TEST_F(TeamSettingBaseTest, TheErrorDialogHasOneButtonThatClosesOnlyIt) {
  ASSERT_NE(OpenBoard(), nullptr);
  UIPanel_TeamSettingBase::ShowErrorPopup();
  Tick(3);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtTitle.Get()), "UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_DUNGEON_NOT_OPEN_MENU");
  // Collects the positions of the visible buttons, so the label check and the press work whichever
  // button the dialog uses.
  std::vector<size_t> shown;
  for (size_t i = 0; i < Dialog()->_btnAnswers.size(); ++i)
    if (Shown(Dialog()->_btnAnswers[i].Get())) shown.push_back(i);
  // Has to be an ASSERT, since shown[0] is read right after it and would be out of range on an
  // empty list.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Text(Dialog()->_txtAnswers[shown[0]].Get()), "UI_OK_BUTTON");
  ASSERT_TRUE(PressDialog(shown[0]));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_TRUE(IsOpen<FormationBoard>()) << "the window under the dialog stays";
}

}  // namespace
}  // namespace screentest
