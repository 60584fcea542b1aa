// The team panel over four owned heroes, two of them fielded: the copy's
// swap and refusal rules, what accept sends (one deck exchange for an
// applied preset, else the hero change with its three slots), the client
// state changing only with the success reply, the cool-down, map limits,
// and the picker a slot opens.
#include <set>

#include "engine/TextAsset.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "state/cCharacterData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/team/TeamRules.h"
#include "ui/screens/character/team/UIEntry_GuildBattleTeamManage.h"
#include "ui/screens/character/team/UIEntry_TeamFreeSet.h"
#include "ui/screens/character/team/UIPanel_TeamManage.h"
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/screens/character/team/UIPopup_TeamSelect.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"

namespace screentest {
namespace {

using VORN::UIPanel_TeamManage;
using VORN::UIPopup_TeamSelect;
using VORN::team::AcceptDecision;
using VORN::team::EditResult;
using VORN::team::TeamCopy;
using Hero = std::shared_ptr<VORN::cCharacterData>;
using Indexes = std::vector<int64_t>;
using Uids = std::array<uint64_t, 3>;
namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;

constexpr uint16_t kCharacterChange = 107;
constexpr uint16_t kCharacterChangeReply = 110;
constexpr uint16_t kDeckExchange = 2202;
constexpr uint16_t kDeckExchangeReply = 2402;
constexpr uint16_t kDeckSave = 2200;
constexpr uint16_t kDeckSaveReply = 2400;
constexpr uint16_t kDeckNameChange = 2201;
constexpr uint16_t kDeckNameChangeReply = 2401;
constexpr uint16_t kPetEquip = 2002;
constexpr uint16_t kPetEquipReply = 2103;
constexpr uint16_t kPetInfoPush = 2100;
constexpr uint16_t kUpdateHpPush = 306;
constexpr uint16_t kResurrect = 303;
constexpr uint16_t kResurrectReply = 305;
constexpr uint16_t kGetAround = 105;

Hero H(uint64_t uid, int64_t index) { return VORN::cCharacterData::Make(uid, 1, index); }

// --- The copy's rules -----------------------------------------------------------

TEST(TeamCopyRules, PlacingHeroesSwapsRefusesAndRemoves) {
  // Slots: 0 leader with hero A (101), 1 with B (102), 2 empty. C (103) is
  // owned, not fielded; D (104) is fielded elsewhere and dead.
  const auto a = H(1, 101), b = H(2, 102), c = H(3, 103), d = H(4, 104);
  const auto dead = [](uint64_t uid) { return uid == 4; };
  const auto make = [&] {
    TeamCopy copy;
    copy.slots = {TeamCopy::Slot{a, 0}, TeamCopy::Slot{b, 0}, TeamCopy::Slot{nullptr, 0}};
    copy.leaderSlotIndex = 0;
    return copy;
  };
  using K = EditResult::Kind;
  struct Case {
    const char* name;
    int32_t slot;
    Hero hero;
    bool pvp;
    K kind;
    const char* refusal;
    Indexes after;
  };
  const Case cases[] = {
      {"a new hero into the empty slot", 2, c, false, K::Applied, "", {101, 102, 103}},
      {"a hero of another slot swaps with the target", 1, a, false, K::Applied, "", {102, 101, 0}},
      {"a hero into its own slot changes nothing", 1, b, false, K::Unchanged, "", {101, 102, 0}},
      {"the leader's hero to an empty slot is refused", 2, a, false, K::Refused, "ERRMSG_NOT_EMPTY_LEADER_SLOT", {101, 102, 0}},
      {"the same kind under another uid also swaps", 0, H(9, 102), false, K::Applied, "", {102, 101, 0}},
      {"a dead team hero is refused", 2, d, false, K::Refused, "ERRMSG_NOT_HERO_CHANGE", {101, 102, 0}},
      {"the arena places a dead team hero", 2, d, true, K::Applied, "", {101, 102, 104}},
      {"no hero empties the slot", 1, nullptr, false, K::Emptied, "", {101, 0, 0}},
  };
  for (const Case& k : cases) {
    TeamCopy copy = make();
    const EditResult r = copy.Apply(k.slot, k.hero, dead, k.pvp);
    EXPECT_EQ(r.kind, k.kind) << k.name;
    EXPECT_EQ(r.refusal, k.refusal) << k.name;
    EXPECT_EQ((Indexes{copy.Kind(0), copy.Kind(1), copy.Kind(2)}), k.after) << k.name;
  }
  // A dead team hero in the target slot cannot be swapped out.
  TeamCopy copy = make();
  copy.slots[2].hero = d;
  EXPECT_EQ(copy.Apply(2, b, dead, false).refusal, "ERRMSG_NOT_HERO_CHANGE");
  // The leader's hero is replaced, never removed; another is.
  copy = make();
  EXPECT_EQ(copy.Remove(0).refusal, "ERRMSG_NOT_HERO_CHANGE");
  EXPECT_EQ(copy.Remove(1).kind, K::Emptied);
  EXPECT_EQ(copy.Kind(1), 0);
}

TEST(TeamCopyRules, TheCopyDiffersByKindPerSlotLeaderCopyOrPet) {
  TeamCopy copy;
  copy.slots = {TeamCopy::Slot{H(1, 101), 0}, TeamCopy::Slot{H(2, 102), 0}, TeamCopy::Slot{nullptr, 0}};
  const VORN::team::SavedTeam saved{{101, 102, 0}, 0, 0};
  EXPECT_FALSE(copy.IsDifferentDeck(saved));
  auto other = copy;
  other.slots[1].hero = H(77, 102);  // the same kind under another uid
  EXPECT_FALSE(other.IsDifferentDeck(saved));
  other.slots[1].leaderSlot = 1;
  EXPECT_TRUE(other.IsDifferentDeck(saved));
  other = copy;
  std::swap(other.slots[0], other.slots[1]);
  EXPECT_TRUE(other.IsDifferentDeck(saved));
  other = copy;
  other.pet = std::make_shared<VORN::cPetPawnData>(5, 1);
  EXPECT_TRUE(other.IsDifferentDeck(saved));
}

TEST(TeamCopyRules, AutomaticArrangementFillsFromTheLeaderAndKeepsLockedSlots) {
  const auto strong = H(1, 101), middle = H(2, 102), weak = H(3, 103);
  struct Case {
    const char* name;
    int32_t leader;
    std::vector<bool> open;  // slot 0, 1, 2
    Indexes allowed;
    Indexes after;
  };
  const Case cases[] = {
      {"all open, leader 0", 0, {true, true, true}, {}, {101, 102, 103}},
      {"leader 1 takes the strongest", 1, {true, true, true}, {}, {103, 101, 102}},
      // Slot 0's lock keeps its hero (9, 109) and slot 1 is filled anyway.
      {"a locked slot 0 keeps its hero", 0, {false, true, true}, {}, {109, 102, 103}},
      {"the group's heroes first", 0, {true, true, true}, {103}, {103, 101, 102}},
  };
  for (const Case& k : cases) {
    TeamCopy copy;
    copy.slots = {TeamCopy::Slot{H(9, 109), 0}, TeamCopy::Slot{nullptr, 0}, TeamCopy::Slot{nullptr, 0}};
    VORN::team::ArrangeInput in;
    in.candidates = {{weak, 10}, {strong, 30}, {middle, 20}};
    in.allowed = k.allowed;
    in.leaderSlot = k.leader;
    in.open = [&k](int32_t s) { return k.open[static_cast<size_t>(s)]; };
    VORN::team::AutoArrange(copy, in);
    EXPECT_EQ((Indexes{copy.Kind(0), copy.Kind(1), copy.Kind(2)}), k.after) << k.name;
  }
  // Fewer heroes than slots: the surplus filled slots are emptied.
  TeamCopy copy;
  copy.slots = {TeamCopy::Slot{H(9, 109), 0}, TeamCopy::Slot{H(8, 108), 0}, TeamCopy::Slot{H(7, 107), 0}};
  VORN::team::ArrangeInput in;
  in.candidates = {{strong, 30}};
  in.presetLeader = 2;
  VORN::team::AutoArrange(copy, in);
  EXPECT_EQ((Indexes{copy.Kind(0), copy.Kind(1), copy.Kind(2)}), (Indexes{101, 0, 0}));
  EXPECT_EQ(copy.slots[1].leaderSlot, 2) << "an applied preset's leader goes to every filled slot";
}

TEST(TeamCopyRules, PetRequestsAndTheCoolDownInSeconds) {
  using P = VORN::team::PetRequest::Kind;
  EXPECT_EQ(VORN::team::PetChange(0, 0).kind, P::None);
  EXPECT_EQ(VORN::team::PetChange(5, 5).kind, P::None);
  EXPECT_EQ(VORN::team::PetChange(0, 5).kind, P::Release);
  EXPECT_EQ(VORN::team::PetChange(0, 5).petIndex, 5);
  EXPECT_EQ(VORN::team::PetChange(6, 5).kind, P::Summon);
  EXPECT_EQ(VORN::team::PetChange(6, 0).petIndex, 6);
  EXPECT_FLOAT_EQ(VORN::team::CoolDownSeconds(1500), 1.5f);
  EXPECT_FLOAT_EQ(VORN::team::CoolDownSeconds(500), 0.5f) << "not an integer division";
  EXPECT_FLOAT_EQ(VORN::team::CoolDownSeconds(-3), 0.0f);
}

// The preset editor's places: a tap places or takes out a hero, the leader
// follows the first filled place.
TEST(TeamPresetEditor, PlacesAndTheLeaderFollowTheTaps) {
  using VORN::team::PresetEditor;
  const auto make = [](std::array<int64_t, 3> indexes, int32_t leader) {
    PresetEditor e;
    for (size_t i = 0; i < 3; ++i) e.places[i] = {indexes[i], indexes[i] ? static_cast<uint64_t>(indexes[i]) + 9000 : 0};
    e.leader = leader;
    return e;
  };
  struct Case {
    const char* name;
    std::array<int64_t, 3> before;
    int32_t leader;
    int64_t tapped;
    bool taken;
    std::array<int64_t, 3> after;
    int32_t leaderAfter;
  };
  const Case cases[] = {
      {"the first hero leads from place 0", {0, 0, 0}, 2, 101, true, {101, 0, 0}, 0},
      {"the next goes to the first empty place", {101, 0, 0}, 0, 102, true, {101, 102, 0}, 0},
      {"a hero before the leader takes the lead", {0, 102, 0}, 1, 101, true, {101, 102, 0}, 0},
      {"a placed hero tapped again leaves", {101, 102, 0}, 0, 102, true, {101, 0, 0}, 0},
      {"the leader leaving hands the lead on", {101, 102, 103}, 0, 101, true, {0, 102, 103}, 1},
      {"the last hero leaving leaves place 0", {0, 102, 0}, 1, 102, true, {0, 0, 0}, 0},
      {"a full team takes no one more", {101, 102, 103}, 2, 104, false, {101, 102, 103}, 2},
  };
  for (const Case& c : cases) {
    PresetEditor e = make(c.before, c.leader);
    EXPECT_EQ(e.RegistChar(c.tapped, static_cast<uint64_t>(c.tapped) + 9000), c.taken) << c.name;
    EXPECT_EQ((std::array<int64_t, 3>{e.places[0].uid ? e.places[0].index : 0, e.places[1].uid ? e.places[1].index : 0,
                                      e.places[2].uid ? e.places[2].index : 0}),
              c.after)
        << c.name;
    EXPECT_EQ(e.leader, c.leaderAfter) << c.name;
  }
}

// --- The panel through the boot's templates and the real network manager -----------

class TeamPanelTest : public ScreenBed {
 protected:
  std::string Pack() const override { return "teams"; }
  void SetUp() override {
    ScreenBed::SetUp();
    state.Hero(9001, 101, 30).Hero(9002, 102, 7).Hero(9003, 103, 20).Hero(9004, 104, 12).Apply();
    state.FieldTeam({{9001, 101}, {9002, 102}, {0, 0}});
    net();
  }
  UIPanel_TeamManage* OpenPanel(engine::AnyArgs args = std::nullopt) {
    auto* panel = Open<UIPanel_TeamManage>(std::move(args));
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  static Indexes Slots(UIPanel_TeamManage& p) {
    Indexes out;
    for (const auto& e : p.TeamSlots())
      out.push_back(e && e->_icon && e->_icon->gameObject()->activeSelf() && e->_icon->CharData()
                        ? e->_icon->CharData()->TableIndex()
                        : 0);
    return out;
  }
  static Indexes Saved(VORN::DataManager& d) {
    Indexes out;
    for (const auto& pawn : d.UserPawnDatas()) out.push_back(pawn ? pawn->TableIndex() : 0);
    return out;
  }
  static bool AcceptOn(UIPanel_TeamManage& p) { return p.BtnAcceptTeam()->IsInteractable(); }
  // The contents-open table read again from `rows`.
  static bool ContentRows(const std::string& rows) {
    engine::TextAsset asset("contents", std::vector<uint8_t>(rows.begin(), rows.end()));
    VORN::TableManager::contentsOpenTable()->Clear();
    return VORN::TableManager::contentsOpenTable()->Parse(&asset);
  }
  // The owned pets as the game server pushes them.
  void PushOwnedPet(int64_t index) { PushOwnedPets({index}, 0); }
  void PushOwnedPets(std::vector<int64_t> indexes, int64_t worn) {
    C2S::sNetRecv_NtfyPetInfoT pets;
    pets.EquipIdx = worn;
    for (const int64_t index : indexes) {
      auto owned = std::make_shared<NP::sNetPetInfoT>();
      owned->PetIdx = index;
      owned->StackCount = 1;
      pets.PetList.push_back(owned);
    }
    net().Push(kPetInfoPush, pets);
  }
  // Presets as the world entry brings them.
  void EnterWithDecks(std::vector<std::shared_ptr<NP::sNetDeckInfoT>> decks) {
    C2S::sNetRecv_CharacterInitT entry;
    for (auto& d : decks) entry.DeckInfos.push_back(std::move(d));
    dm->SetupRecvPkt_CharacterInit(entry);
    // The entry seats the team again.
    state.FieldTeam({{9001, 101}, {9002, 102}, {0, 0}});
  }
  static std::shared_ptr<NP::sNetDeckInfoT> DeckOf(uint8_t slot, std::string name, uint16_t leader, Uids uids,
                                                    int64_t pet = 0) {
    auto deck = std::make_shared<NP::sNetDeckInfoT>();
    deck->Slot = slot;
    deck->Name = std::move(name);
    deck->LeaderSlot = leader;
    deck->PetIndex = pet;
    for (uint64_t uid : uids) {
      auto m = std::make_shared<NP::sNetDeckCharInfoT>();
      m->CharUid = uid;
      deck->CharInfo.push_back(std::move(m));
    }
    return deck;
  }
  // The presets button, a preset, then apply, as a player applies one.
  void ApplyPreset(UIPanel_TeamManage& p, size_t widget) {
    if (!Shown(p._entryFreeSet.Get())) { ASSERT_TRUE(Click(p._btnFreeSet.Get())); }
    VORN::UIEntry_TeamFreeSet* presets = p._entryFreeSet.Get();
    ASSERT_TRUE(Shown(presets));
    ASSERT_TRUE(Click(presets->_slotFreeSet[widget]->_btnClickSlot.Get()));
    ASSERT_TRUE(Click(presets->_btnApply.Get()));
  }
  // The picker's pet cells on show in row order: index and selection mark.
  static std::vector<std::pair<int64_t, bool>> PetCells(UIPopup_TeamSelect& picker) {
    std::vector<std::tuple<int32_t, int64_t, bool>> cells;
    for (const auto& c : picker.PetList()->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_PetIcon*>(c.Get()); cell && Shown(cell))
        cells.emplace_back(cell->SlotIdx(), cell->Index(), cell->_petIcon->IsSelect());
    std::sort(cells.begin(), cells.end());
    std::vector<std::pair<int64_t, bool>> out;
    for (const auto& [row, index, selected] : cells) out.emplace_back(index, selected);
    return out;
  }
  static VORN::UISlot_PetIcon* PetCell(UIPopup_TeamSelect& picker, int64_t index) {
    for (const auto& c : picker.PetList()->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_PetIcon*>(c.Get()); cell && Shown(cell) && cell->Index() == index)
        return cell;
    return nullptr;
  }
  // The pet slot's picker, a tap on the pet's cell, apply.
  void PickPet(UIPanel_TeamManage& p, int64_t index) {
    UIPopup_TeamSelect* picker = OpenPetPicker(p);
    ASSERT_NE(picker, nullptr);
    auto* cell = PetCell(*picker, index);
    ASSERT_NE(cell, nullptr) << "pet " << index << " is not listed";
    ASSERT_TRUE(PressDirect(cell->BtnSelect()));
    ASSERT_TRUE(PressDirect(picker->BtnApply()));
    Tick(2);
  }
  UIPopup_TeamSelect* OpenPetPicker(UIPanel_TeamManage& p) {
    auto* entry = p._slotPetEntry.Get();
    engine::Component* tap = entry->_petIcon && Shown(entry->_petIcon.Get()) ? static_cast<engine::Component*>(entry->_petIcon->_btnClick.Get())
                                                                             : entry->btnEmpty.Get();
    PressDirect(tap);
    Tick(3);
    auto* picker = VORN::UIManager::GetWindow<UIPopup_TeamSelect>();
    return picker && IsOpen<UIPopup_TeamSelect>() ? picker : nullptr;
  }
  // Picks `index` for slot `slot` the way a player does: the slot's empty
  // area (or its hero) opens the picker, a tap on the hero, apply.
  void Pick(UIPanel_TeamManage& p, int32_t slot, int64_t index) {
    auto* entry = p.TeamSlots()[static_cast<size_t>(slot)].Get();
    ASSERT_TRUE(Click(entry->IsRegistedSlot() ? static_cast<engine::Component*>(entry->_icon->_btnClick.Get())
                                              : entry->btnEmpty.Get()));
    Tick(3);
    auto* picker = VORN::UIManager::GetWindow<UIPopup_TeamSelect>();
    ASSERT_TRUE(picker && IsOpen<UIPopup_TeamSelect>());
    auto* cell = picker->CharacterList()->GetViewItem(index);
    ASSERT_NE(cell, nullptr) << "hero " << index << " is not listed";
    ASSERT_TRUE(Click(cell->_btnSelected.Get()));
    ASSERT_TRUE(Click(picker->BtnApply()));
    Tick(2);
  }
  static std::vector<std::pair<int16_t, uint64_t>> Pairs(const C2S::sNetSend_CharacterChangeT& sent) {
    std::vector<std::pair<int16_t, uint64_t>> out;
    for (const auto& i : sent.ChangeInfo.Items()) out.emplace_back(i->Slot, i->DcharUid);
    return out;
  }
  static C2S::sNetRecv_CharacterChangeT ChangeReply(std::vector<std::pair<int16_t, uint64_t>> seated, uint64_t leader) {
    C2S::sNetRecv_CharacterChangeT reply;
    reply.Result = VORN::eNetResultType::SUCCESS;
    for (const auto& [slot, uid] : seated) {
      auto r = std::make_shared<NP::sNetCharacterChangeResultInfoT>();
      r->Slot = slot;
      r->DetailInfo = std::make_shared<NP::sNetCharacterDetailInfoT>();
      r->DetailInfo->CharUid = uid;
      reply.Char.push_back(std::move(r));
    }
    reply.LeaderCharUid = leader;
    return reply;
  }
};

TEST_F(TeamPanelTest, APickedHeroIsSentWithTheThreeSlotsAndTheTeamChangesOnlyWithTheReply) {
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Slots(*p), (Indexes{101, 102, 0}));
  EXPECT_TRUE(Shown(p->TeamSlots()[0]->_imgLeader.Get()));
  EXPECT_FALSE(Shown(p->TeamSlots()[1]->_imgLeader.Get()));
  EXPECT_FALSE(Shown(p->TeamSlots()[0]->_icon->_btnClear.Get())) << "the leader's hero has no clear button";
  EXPECT_TRUE(Shown(p->TeamSlots()[1]->_icon->_btnClear.Get()));
  EXPECT_FALSE(AcceptOn(*p)) << "nothing edited yet";

  Pick(*p, 2, 103);
  EXPECT_FALSE(IsOpen<UIPopup_TeamSelect>());
  EXPECT_EQ(Slots(*p), (Indexes{101, 102, 103}));
  EXPECT_TRUE(AcceptOn(*p));

  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  const auto sent = net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(Pairs(*sent), (std::vector<std::pair<int16_t, uint64_t>>{{0, 9001}, {1, 9002}, {2, 9003}}));
  net().ExpectNothingMore();  // the pet is unchanged: no pet request
  EXPECT_EQ(Saved(*dm), (Indexes{101, 102, 0})) << "the client state waits for the reply";
  EXPECT_NE(Strip(), "MSG_TEAMSETTING_CHANGE");

  net().Reply(kCharacterChangeReply, ChangeReply({{2, 9003}}, 9001));
  EXPECT_EQ(Saved(*dm), (Indexes{101, 102, 103}));
  EXPECT_EQ(Strip(), "MSG_TEAMSETTING_CHANGE");
  // The cool-down: 1500 ms is 1.5 s of fill, accept off meanwhile.
  EXPECT_LT(p->_imgTimer->fillAmount(), 1.0f);
  EXPECT_FALSE(AcceptOn(*p));
  Advance(1.0f);
  EXPECT_LT(p->_imgTimer->fillAmount(), 1.0f);
  EXPECT_FALSE(p->_isAcceptReady());
  Advance(0.6f);
  EXPECT_FLOAT_EQ(p->_imgTimer->fillAmount(), 1.0f);
  EXPECT_TRUE(p->_isAcceptReady());
  EXPECT_FALSE(AcceptOn(*p)) << "the copy is the saved team now";
}

TEST_F(TeamPanelTest, EditsThatComeBackToTheSavedTeamTurnAcceptOffAndTheLeaderStays) {
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  // The hero of slot 1 taken for slot 0: the two change places.
  Pick(*p, 0, 102);
  EXPECT_EQ(Slots(*p), (Indexes{102, 101, 0}));
  EXPECT_TRUE(AcceptOn(*p));
  Pick(*p, 0, 101);
  EXPECT_EQ(Slots(*p), (Indexes{101, 102, 0}));
  EXPECT_FALSE(AcceptOn(*p));
  // The leader's hero cannot go to an empty slot.
  Pick(*p, 2, 101);
  EXPECT_EQ(Strip(), "ERRMSG_NOT_EMPTY_LEADER_SLOT");
  EXPECT_EQ(Slots(*p), (Indexes{101, 102, 0}));
  // Slot 1's clear button empties it.
  ASSERT_TRUE(Click(p->TeamSlots()[1]->_icon->_btnClear.Get()));
  EXPECT_EQ(Slots(*p), (Indexes{101, 0, 0}));
  EXPECT_TRUE(AcceptOn(*p));
  net().ExpectNothingMore();
}

TEST_F(TeamPanelTest, ARefusedChangeShowsItsErrorAndLeavesTheCopyToSendAgain) {
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  Pick(*p, 2, 104);
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  ASSERT_NE(net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange), nullptr);
  C2S::sNetRecv_CharacterChangeT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  net().Reply(kCharacterChangeReply, refused);
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_EQ(Saved(*dm), (Indexes{101, 102, 0}));
  EXPECT_EQ(Slots(*p), (Indexes{101, 102, 104}));
  EXPECT_TRUE(AcceptOn(*p)) << "no cool-down after a refusal";
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  EXPECT_NE(net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange), nullptr);
}

TEST_F(TeamPanelTest, AnUneditedPresetIsOneDeckExchangeAndAnEditSendsTheHeroChange) {
  EnterWithDecks({DeckOf(2, "<b>x", 1, {9003, 9004, 0}), DeckOf(3, "", 0, {0, 0, 0})});
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  // A preset whose members are all empty loads nothing.
  ApplyPreset(*p, 2);
  EXPECT_EQ(Strip(), "ERRMSG_PRESET_NOT_EMPTY");
  EXPECT_EQ(p->curDeckSlotNumber(), 0);
  ApplyPreset(*p, 1);
  EXPECT_FALSE(Shown(p->_entryFreeSet.Get())) << "apply hides the presets";
  EXPECT_EQ(p->curDeckSlotNumber(), 2);
  EXPECT_EQ(Slots(*p), (Indexes{103, 104, 0}));
  EXPECT_TRUE(Shown(p->TeamSlots()[1]->_imgLeader.Get())) << "the marks follow the preset's leader";
  EXPECT_EQ(Text(p->_txtTeamFreeSetName.Get()), "<noparse><</noparse>b>x") << "a typed name carries no markup";
  ASSERT_TRUE(AcceptOn(*p));
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  const auto sent = net().Expect<C2S::sNetSend_DeckExchangeT>(kDeckExchange);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Slot, 2);
  net().ExpectNothingMore();
  // Refused: it says why, and the preset mark is gone, so accept again
  // saves the same heroes through the hero change.
  C2S::sNetRecv_DeckExchangeT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  net().Reply(kDeckExchangeReply, refused);
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_FALSE(Shown(p->_txtTeamFreeSetName.Get()));
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  const auto change = net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange);
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(Pairs(*change), (std::vector<std::pair<int16_t, uint64_t>>{{0, 9003}, {1, 9004}, {2, 0}}));
}

// A taken exchange seats the reply's heroes (in place order, the empty place
// skipped), moves the leader to the preset's place, says so and runs the
// cool-down, after which the fill is full.
TEST_F(TeamPanelTest, ATakenDeckExchangeSeatsTheRepliedHeroesAndRunsTheCoolDown) {
  EnterWithDecks({DeckOf(2, "Rear", 2, {9003, 0, 9004})});
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ApplyPreset(*p, 1);
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  ASSERT_NE(net().Expect<C2S::sNetSend_DeckExchangeT>(kDeckExchange), nullptr);
  EXPECT_EQ(Saved(*dm), (Indexes{101, 102, 0})) << "nothing changes before the reply";
  C2S::sNetRecv_DeckExchangeT taken;
  taken.Result = VORN::eNetResultType::SUCCESS;
  taken.LeaderUid = 9004;
  for (uint64_t uid : {9003ull, 9004ull}) {
    auto detail = std::make_shared<NP::sNetCharacterDetailInfoT>();
    detail->CharUid = uid;
    taken.CharInfos.push_back(std::move(detail));
  }
  net().Reply(kDeckExchangeReply, taken);
  Tick(3);
  EXPECT_EQ(Saved(*dm), (Indexes{103, 0, 104}));
  EXPECT_EQ(dm->LeaderSlotIndex(), 2) << "the preset's leader place";
  EXPECT_EQ(Strip(), "MSG_TEAMSETTING_CHANGE");
  EXPECT_FALSE(Shown(p->_txtTeamFreeSetName.Get()));
  EXPECT_LT(p->_imgTimer->fillAmount(), 1.0f) << "the cool-down runs";
  Advance(1.6f);
  EXPECT_FLOAT_EQ(p->_imgTimer->fillAmount(), 1.0f);
}

TEST_F(TeamPanelTest, AMapGroupCoversHeroesOutsideItAndAcceptRefusesThem) {
  // Map limit 80 names group 7: its first run of records (103, 106); the
  // 108 after another group's record is not in it.
  UIPanel_TeamManage* p = OpenPanel(engine::AnyList{VORN::eOpenDeckType::NONE, int64_t{80}});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->TeamSlots()[0]->IsBlind());
  EXPECT_FALSE(p->TeamSlots()[2]->IsBlind()) << "an empty slot has no cover";
  // The picker lists the group's heroes first and fills the panel's list.
  Pick(*p, 2, 103);
  EXPECT_EQ(*p->MapCharLimitIdxs(), (Indexes{103, 106}));
  EXPECT_FALSE(p->TeamSlots()[2]->IsBlind());
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  EXPECT_EQ(Strip(), "ERRMSG_MAPLIMIT_TEAMSETTING_FAIL");
  net().ExpectNothingMore();
}

TEST_F(TeamPanelTest, AMapLimitWithoutAGroupRestrictsNothing) {
  // Map limit 81's group index is 0: no cover, no refusal.
  UIPanel_TeamManage* p = OpenPanel(engine::AnyList{VORN::eOpenDeckType::NONE, int64_t{81}});
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->TeamSlots()[0]->IsBlind());
  Pick(*p, 2, 104);
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  EXPECT_NE(net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange), nullptr);
}

// The picker's card of the current pet lists every passive line, then each
// active skill's name once with all of its lines.
TEST_F(TeamPanelTest, ThePickersPetCardListsItsSkills) {
  PushOwnedPets({501}, 501);
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Shown(p->_slotPetEntry->_petIcon.Get())) << "the worn pet";
  auto* picker = OpenPetPicker(*p);
  ASSERT_NE(picker, nullptr);
  VORN::UISlot_TeamPet* card = picker->_slotPet.Get();
  ASSERT_TRUE(Shown(card));
  EXPECT_EQ(Text(card->_txtPassiveSkill.Get()), "Guard +15\nRegen 3/s\nGuard +7\n");
  EXPECT_EQ(Text(card->_txtActiveSkill.Get()), "Bite\rHit 30\nStun 2 s") << "the level-1 lines, all of them";
  EXPECT_EQ(Text(card->_txtActiveSkill2.Get()), "");
}

// The picker in pet mode lists the owned pets unsorted, the worn one
// marked; a tap moves the mark and the preview, a pet not owned takes no tap;
// the filter lists every viewable pet, owned first, within the grades kept,
// and the grades it keeps hold for the next opening.
TEST_F(TeamPanelTest, ThePickersPetListMarksTheChoiceAndItsFilterKeepsTheGrades) {
  PushOwnedPets({502, 501}, 501);
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  UIPopup_TeamSelect* picker = OpenPetPicker(*p);
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(Shown(picker->_tfPetGroup.Get()));
  EXPECT_FALSE(Shown(picker->_tfCharacterGroup.Get()));
  EXPECT_EQ(Text(picker->_txtPetCount.Get()), "2/3") << "owned against viewable";
  EXPECT_EQ(PetCells(*picker), (std::vector<std::pair<int64_t, bool>>{{502, false}, {501, true}}))
      << "the model's order, the worn pet marked";
  EXPECT_EQ(picker->CurSlotPetIdx(), 1);

  ASSERT_TRUE(PressDirect(PetCell(*picker, 502)->BtnSelect()));
  Tick(2);
  EXPECT_EQ(PetCells(*picker), (std::vector<std::pair<int64_t, bool>>{{502, true}, {501, false}}));
  ASSERT_NE(picker->petData(), nullptr);
  EXPECT_EQ(picker->petData()->Index(), 502);
  EXPECT_TRUE(Shown(picker->_slotPet.Get()));

  // The filter: every grade but RARE.
  ASSERT_TRUE(PressDirect(picker->_btnPetFilter.Get()));
  Tick(2);
  auto* filter = VORN::UIManager::GetWindow<VORN::UIPopup_PetFilter>();
  ASSERT_TRUE(filter && IsOpen<VORN::UIPopup_PetFilter>());
  ASSERT_TRUE(PressDirect(filter->_tglPetGrades[2].Get()));
  ASSERT_TRUE(PressDirect(filter->_btnApply.Get()));
  Tick(2);
  EXPECT_EQ(PetCells(*picker), (std::vector<std::pair<int64_t, bool>>{{501, true}, {503, false}}))
      << "owned first, then by grade; the rare pet left out, the unviewable one never listed";
  ASSERT_TRUE(PressDirect(PetCell(*picker, 503)->BtnSelect()));
  Tick(2);
  EXPECT_EQ(picker->petData()->Index(), 502) << "a pet not owned cannot be chosen";

  ASSERT_TRUE(PressDirect(picker->BtnApply()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_TeamSelect>());
  EXPECT_EQ(p->copy().PetIndex(), 502) << "apply hands the choice to the panel";
  EXPECT_TRUE(AcceptOn(*p));

  picker = OpenPetPicker(*p);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(PetCells(*picker), (std::vector<std::pair<int64_t, bool>>{{501, true}}))
      << "the kept grades filter the first list too";
}

// The pet request and the hero change answer apart: "saved" shows once both
// succeeded, whichever comes last; a refused pet shows its own error only.
TEST_F(TeamPanelTest, TheSavedMessageWaitsForThePetAndARefusedPetShowsOnlyItsError) {
  PushOwnedPet(501);
  ASSERT_NE(dm->PetData().HavePetDatas().Find(int64_t{501}), nullptr);
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(Shown(p->_slotPetEntry->_petIcon.Get()));
  // The picker's apply hands the chosen pet to the panel.
  PickPet(*p, 501);
  EXPECT_TRUE(Shown(p->_slotPetEntry->_petIcon.Get()));
  ASSERT_TRUE(AcceptOn(*p));

  // Round 1: the heroes are saved first, then the pet is refused.
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  const auto summon = net().Expect<C2S::sNetSend_PetEquipT>(kPetEquip);
  ASSERT_NE(summon, nullptr);
  EXPECT_EQ(summon->PetIndex, 501);
  const auto change = net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange);
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(Pairs(*change), (std::vector<std::pair<int16_t, uint64_t>>{{0, 9001}, {1, 9002}, {2, 0}}))
      << "a pet-only change carries the unchanged heroes";
  net().Reply(kCharacterChangeReply, ChangeReply({}, 9001));
  EXPECT_NE(Strip(), "MSG_TEAMSETTING_CHANGE") << "the pet has not answered";
  C2S::sNetRecv_PetEquipT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  net().Reply(kPetEquipReply, refused);
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_EQ(dm->PetData().EquipPetIdx(), 0);

  // Round 2, after the cool-down: the pet answers first, then the heroes.
  Advance(1.6f);
  ASSERT_TRUE(AcceptOn(*p)) << "the pet still differs from the saved one";
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  ASSERT_NE(net().Expect<C2S::sNetSend_PetEquipT>(kPetEquip), nullptr);
  ASSERT_NE(net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange), nullptr);
  C2S::sNetRecv_PetEquipT equipped;
  equipped.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(kPetEquipReply, equipped);
  EXPECT_EQ(dm->PetData().EquipPetIdx(), 501);
  EXPECT_NE(Strip(), "MSG_TEAMSETTING_CHANGE");
  net().Reply(kCharacterChangeReply, ChangeReply({}, 9001));
  EXPECT_EQ(Strip(), "MSG_TEAMSETTING_CHANGE");
}

// A slot's hero dragged onto another slot: the two change places (onto an
// empty one it moves); onto a locked slot nothing moves and the lock says
// why. The floating icon follows the pointer and hides on release.
TEST_F(TeamPanelTest, DraggingASlotsHeroOntoAnotherSlotSwapsThem) {
  const struct {
    const char* name;
    size_t to;
    bool slot3Locked;
    Indexes after;
  } cases[] = {
      {"onto a filled slot", 0, false, {102, 101, 0}},
      {"onto an empty slot", 2, false, {101, 0, 102}},
      {"onto a locked slot", 2, true, {101, 102, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The third slot opens at family level 0, or at 99 to stay locked.
    ASSERT_TRUE(ContentRows(std::string(R"([{"CONTENTS_INDEX": 7, "VIEW_TYPE": 0, "CONDITION_TYPE_01": 3, "CONDITION_VALUE_01": 1},
      {"CONTENTS_INDEX": 17, "VIEW_TYPE": 0, "CONDITION_TYPE_01": 3, "CONDITION_VALUE_01": 1},
      {"CONTENTS_INDEX": 20, "VIEW_TYPE": 0, "CONDITION_TYPE_01": 1, "CONDITION_VALUE_01": )") +
                            (c.slot3Locked ? "99" : "0") + "}]"));
    UIPanel_TeamManage* p = OpenPanel();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(Slots(*p), (Indexes{101, 102, 0}));
    auto* from = p->TeamSlots()[1]->_icon.Get();
    auto* to = p->TeamSlots()[c.to].Get();
    const auto start = engine::UITestDriver::ScreenCenter(from->gameObject());
    const auto end = engine::UITestDriver::ScreenCenter(to->gameObject());
    VORN::UISystem_MessagePanel::ShownHistory().clear();
    engine::EventSystem::PointerDown(start);
    engine::EventSystem::PointerMove(start + engine::Vector2(30, 0));
    engine::EventSystem::PointerMove(end);
    Tick();
    EXPECT_TRUE(Shown(p->DragSlotCharacter()));
    EXPECT_EQ(p->DragSlotCharacter()->CharacterIndex(), 102);
    engine::EventSystem::PointerUp(end);
    Tick();
    EXPECT_FALSE(Shown(p->DragSlotCharacter()));
    EXPECT_EQ(Slots(*p), c.after);
    EXPECT_EQ(AcceptOn(*p), !c.slot3Locked);
    const auto& said = VORN::UISystem_MessagePanel::ShownHistory();
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.end()),
              c.slot3Locked ? std::vector<std::string>{"ERRMSG_CONTENTS_LOCK_FAMILY_LEVEL"} : std::vector<std::string>{});
    VORN::UIManager::CloseWindow<UIPanel_TeamManage>(false);
    Tick(3);
  }
}

// The presets: defaults until saved, the copy saved into the selected one
// (shown at once, put back when refused, not sent again when equal), a
// rename refused for its length, and an applied preset saved by exchange.
TEST_F(TeamPanelTest, PresetsSaveTheCopyRenameAndApply) {
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_btnFreeSet.Get()));
  VORN::UIEntry_TeamFreeSet* presets = p->_entryFreeSet.Get();
  ASSERT_TRUE(Shown(presets));
  VORN::UISlot_FreeSet* first = presets->_slotFreeSet[0].Get();
  EXPECT_EQ(Text(first->_txtFreeSetName.Get()), "UI_TEAMSETTING_PRESET_NAME_01");
  EXPECT_EQ(Text(presets->_slotFreeSet[4]->_txtFreeSetName.Get()), "UI_TEAMSETTING_PRESET_NAME_05");
  EXPECT_FALSE(presets->_btnCopy->IsInteractable()) << "nothing selected yet";
  ASSERT_TRUE(Click(first->_btnClickSlot.Get()));
  EXPECT_TRUE(first->_objSelect->activeSelf());
  EXPECT_FALSE(presets->_slotFreeSet[1]->_objSelect->activeSelf());
  ASSERT_TRUE(Click(presets->_btnApply.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_PRESET_NOT_EMPTY");
  net().ExpectNothingMore();

  // Copy: shown before the reply; refused, the empty preset comes back.
  ASSERT_TRUE(Click(presets->_btnCopy.Get()));
  auto save = net().Expect<C2S::sNetSend_DeckSaveT>(kDeckSave);
  ASSERT_TRUE(save && save->DeckInfo);
  EXPECT_EQ(save->DeckInfo->Slot, 1);
  ASSERT_EQ(save->DeckInfo->CharInfo.Items().size(), 3u);
  EXPECT_EQ(save->DeckInfo->CharInfo.Items()[0]->CharUid, 9001u);
  EXPECT_EQ(save->DeckInfo->CharInfo.Items()[1]->CharUid, 9002u);
  EXPECT_EQ(save->DeckInfo->CharInfo.Items()[2]->CharUid, 0u);
  EXPECT_EQ(first->ShownHeroIndex(0), 101);
  C2S::sNetRecv_DeckSaveT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  net().Reply(kDeckSaveReply, refused);
  EXPECT_EQ(first->ShownHeroIndex(0), 0) << "a refused save restores the preset shown before";
  EXPECT_EQ(dm->TeamFreeSetList().Find(1), nullptr);

  ASSERT_TRUE(Click(presets->_btnCopy.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_DeckSaveT>(kDeckSave), nullptr);
  C2S::sNetRecv_DeckSaveT saved;
  saved.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(kDeckSaveReply, saved);
  ASSERT_NE(dm->TeamFreeSetList().Find(1), nullptr);
  EXPECT_EQ(first->ShownHeroIndex(1), 102);
  ASSERT_TRUE(Click(presets->_btnCopy.Get()));
  net().ExpectNothingMore();  // the copy equals the preset

  // Rename: refused for its length, then taken.
  for (const auto result : {VORN::eNetResultType::INVALID_STRING_LENGTH, VORN::eNetResultType::SUCCESS}) {
    Advance(VORN::kMessagePanelClipLength + 0.5f);
    ASSERT_TRUE(Click(first->_btnChangeName.Get()));
    auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_NameSetting>();
    ASSERT_TRUE(popup && IsOpen<VORN::UIPopup_NameSetting>());
    popup->_inpteamSetName->SetText("Ab cd");
    ASSERT_TRUE(Click(popup->_btnOk.Get()));
    const auto rename = net().Expect<C2S::sNetSend_DeckNameChangeT>(kDeckNameChange);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->Slot, 1);
    EXPECT_EQ(rename->Name.value_or(""), "Ab cd");
    C2S::sNetRecv_DeckNameChangeT answer;
    answer.Result = result;
    net().Reply(kDeckNameChangeReply, answer);
  }
  EXPECT_EQ(Text(first->_txtFreeSetName.Get()), "Ab cd");
  EXPECT_EQ((*dm->TeamFreeSetList().Find(1))->Name.value_or(""), "Ab cd");

  // Applied over an edit: the preset's team, marked for one deck exchange.
  ASSERT_TRUE(Click(presets->_btnClose.Get()));
  EXPECT_FALSE(Shown(presets));
  Pick(*p, 2, 103);
  ASSERT_TRUE(Click(p->_btnFreeSet.Get()));
  ASSERT_TRUE(Click(first->_btnClickSlot.Get()));
  ASSERT_TRUE(Click(presets->_btnApply.Get()));
  EXPECT_FALSE(Shown(presets));
  EXPECT_EQ(Slots(*p), (Indexes{101, 102, 0}));
  EXPECT_EQ(p->curDeckSlotNumber(), 1);
  net().ExpectNothingMore();
}

// The edit button opens the editor on a copy of the selected preset: taps in
// its hero list place heroes, the save sends the copy, a refusal keeps the
// editor open and the preset unchanged, a success closes it and shows the deck.
TEST_F(TeamPanelTest, ThePresetEditorSavesItsCopyOnlyWhenTheServerTakesIt) {
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_btnFreeSet.Get()));
  VORN::UIEntry_TeamFreeSet* presets = p->_entryFreeSet.Get();
  VORN::UISlot_FreeSet* second = presets->_slotFreeSet[1].Get();
  ASSERT_TRUE(Click(second->_btnClickSlot.Get()));
  ASSERT_TRUE(Click(presets->_btnEdit.Get()));
  Tick(3);
  auto* editor = VORN::UIManager::GetWindow<VORN::UIPopup_FreeSetSetting>();
  ASSERT_TRUE(editor && IsOpen<VORN::UIPopup_FreeSetSetting>()) << "the boot registers the editor";
  ASSERT_TRUE(editor->DeckInfo());
  EXPECT_NE(editor->DeckInfo(), editor->OriginalDeckInfo()) << "the editor works on a copy";
  ASSERT_TRUE(Click(editor->_btnApply.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_NOT_EMPTY_LEADER_SLOT");
  net().ExpectNothingMore();

  for (int64_t index : {103, 104}) {
    auto* cell = editor->CharacterList()->GetViewItem(index);
    ASSERT_NE(cell, nullptr) << "hero " << index << " is not listed";
    ASSERT_TRUE(Click(cell->_btnSelected.Get()));
  }
  EXPECT_TRUE(Shown(editor->_SlotDatas[1]._SlotChar.Get()));
  EXPECT_TRUE(Shown(editor->_SlotDatas[0]._LeaderMark.Get()));
  EXPECT_FALSE(Shown(editor->_SlotDatas[1]._LeaderMark.Get()));
  EXPECT_EQ(second->ShownHeroIndex(0), 0) << "the preset waits for the save";

  for (const auto result : {VORN::eNetResultType::FAIL, VORN::eNetResultType::SUCCESS}) {
    Advance(VORN::kMessagePanelClipLength + 0.5f);
    ASSERT_TRUE(Click(editor->_btnApply.Get()));
    const auto save = net().Expect<C2S::sNetSend_DeckSaveT>(kDeckSave);
    ASSERT_TRUE(save && save->DeckInfo);
    EXPECT_EQ(save->DeckInfo->Slot, 2);
    EXPECT_EQ(save->DeckInfo->LeaderSlot, 0);
    ASSERT_EQ(save->DeckInfo->CharInfo.Items().size(), 3u);
    EXPECT_EQ(save->DeckInfo->CharInfo.Items()[0]->CharUid, 9003u);
    EXPECT_EQ(save->DeckInfo->CharInfo.Items()[1]->CharUid, 9004u);
    EXPECT_EQ(save->DeckInfo->CharInfo.Items()[2]->CharUid, 0u);
    C2S::sNetRecv_DeckSaveT answer;
    answer.Result = result;
    net().Reply(kDeckSaveReply, answer);
    Tick(2);
    if (result != VORN::eNetResultType::SUCCESS) {
      EXPECT_TRUE(IsOpen<VORN::UIPopup_FreeSetSetting>()) << "a refused save keeps the editor and its copy";
      EXPECT_EQ(second->ShownHeroIndex(0), 0);
      EXPECT_EQ(dm->TeamFreeSetList().Find(2), nullptr);
    }
  }
  EXPECT_FALSE(IsOpen<VORN::UIPopup_FreeSetSetting>());
  ASSERT_NE(dm->TeamFreeSetList().Find(2), nullptr);
  EXPECT_EQ(second->ShownHeroIndex(0), 103);
  EXPECT_EQ(second->ShownHeroIndex(1), 104);
}

// A guild-battle deck, opened by class name as its ready screen does, is
// saved as a guild-battle deck; the callback runs with the saved copy.
// The preset editor's pets: a stored pet no longer owned leaves the deck;
// the pets tab lists the owned pets by grade, then the higher index first;
// a tap shows the pet and moves the mark, a tap on the deck's pet takes it
// out (the marks stay); the save carries the pet shown.
TEST_F(TeamPanelTest, ThePresetEditorsPetsTabPicksAndTakesOutTheDecksPet) {
  PushOwnedPets({501, 502, 504}, 0);
  EnterWithDecks({DeckOf(1, "Front", 0, {9001, 0, 0}, 777)});
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_btnFreeSet.Get()));
  VORN::UIEntry_TeamFreeSet* presets = p->_entryFreeSet.Get();
  ASSERT_TRUE(Click(presets->_slotFreeSet[0]->_btnClickSlot.Get()));
  ASSERT_TRUE(Click(presets->_btnEdit.Get()));
  Tick(3);
  auto* editor = VORN::UIManager::GetWindow<VORN::UIPopup_FreeSetSetting>();
  ASSERT_TRUE(editor && IsOpen<VORN::UIPopup_FreeSetSetting>());
  EXPECT_EQ(editor->DeckInfo()->PetIndex, 0) << "pet 777 is not owned";
  EXPECT_FALSE(Shown(editor->_slotPet.Get()));

  EXPECT_TRUE(editor->_tglCharacters->isOn());
  // The heroes' tab and back to the pets', each lit alone with its body.
  for (auto* tab : {editor->_tglPets.Get(), editor->_tglCharacters.Get(), editor->_tglPets.Get()}) {
    ASSERT_TRUE(PressDirect(tab));
    Tick(2);
    const bool pets = tab == editor->_tglPets.Get();
    EXPECT_EQ(editor->_tglPets->isOn(), pets);
    EXPECT_EQ(editor->_tglCharacters->isOn(), !pets);
    EXPECT_EQ(Shown(editor->_tfCharacterGroup.Get()), !pets);
  }
  EXPECT_TRUE(Shown(editor->_tfPetGroup.Get()));
  EXPECT_FALSE(Shown(editor->_tfCharacterGroup.Get()));
  std::vector<std::tuple<int32_t, int64_t, bool>> cells;
  const auto shownCells = [&] {
    cells.clear();
    for (const auto& c : editor->_petList->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_PetIcon*>(c.Get()); cell && Shown(cell))
        cells.emplace_back(cell->SlotIdx(), cell->Index(), cell->_petIcon->IsSelect());
    std::sort(cells.begin(), cells.end());
    std::vector<std::pair<int64_t, bool>> out;
    for (const auto& [row, index, selected] : cells) out.emplace_back(index, selected);
    return out;
  };
  const auto cellOf = [&](int64_t index) -> VORN::UISlot_PetIcon* {
    for (const auto& c : editor->_petList->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_PetIcon*>(c.Get()); cell && Shown(cell) && cell->Index() == index)
        return cell;
    return nullptr;
  };
  using Cells = std::vector<std::pair<int64_t, bool>>;
  EXPECT_EQ(shownCells(), (Cells{{504, false}, {501, false}, {502, false}})) << "the lower grade, then the higher index";

  ASSERT_TRUE(PressDirect(cellOf(502)->BtnSelect()));
  Tick(2);
  EXPECT_EQ(editor->DeckInfo()->PetIndex, 502);
  ASSERT_TRUE(Shown(editor->_slotPet.Get()));
  EXPECT_EQ(editor->_slotPet->Index(), 502);
  EXPECT_EQ(shownCells(), (Cells{{504, false}, {501, false}, {502, true}}));
  ASSERT_TRUE(PressDirect(cellOf(501)->BtnSelect()));
  Tick(2);
  EXPECT_EQ(shownCells(), (Cells{{504, false}, {501, true}, {502, false}}));
  ASSERT_TRUE(PressDirect(cellOf(501)->BtnSelect()));
  Tick(2);
  EXPECT_EQ(editor->DeckInfo()->PetIndex, 0) << "a tap on the deck's pet takes it out";
  EXPECT_FALSE(Shown(editor->_slotPet.Get()));
  EXPECT_EQ(shownCells(), (Cells{{504, false}, {501, true}, {502, false}})) << "the marks stay";

  ASSERT_TRUE(PressDirect(cellOf(504)->BtnSelect()));
  Tick(2);
  ASSERT_TRUE(Click(editor->_btnApply.Get()));
  const auto save = net().Expect<C2S::sNetSend_DeckSaveT>(kDeckSave);
  ASSERT_TRUE(save && save->DeckInfo);
  EXPECT_EQ(save->DeckInfo->PetIndex, 504);
  C2S::sNetRecv_DeckSaveT saved;
  saved.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(kDeckSaveReply, saved);
  Tick(2);
  EXPECT_FALSE(IsOpen<VORN::UIPopup_FreeSetSetting>());
  EXPECT_EQ(presets->_slotFreeSet[0]->_slotPet->Index(), 504) << "the preset shows its pet";
}

// The preset list shows each preset's pet (the empty frame for none); a
// copy saved keeps the preset's name, which apply then shows.
TEST_F(TeamPanelTest, PresetsShowTheirPetAndACopyKeepsThePresetsName) {
  PushOwnedPets({501}, 501);
  EnterWithDecks({DeckOf(1, "Ab cd", 0, {9003, 0, 0}, 501)});
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_btnFreeSet.Get()));
  VORN::UIEntry_TeamFreeSet* presets = p->_entryFreeSet.Get();
  VORN::UISlot_FreeSet* first = presets->_slotFreeSet[0].Get();
  ASSERT_TRUE(Shown(first->_slotPet.Get()));
  EXPECT_EQ(first->_slotPet->Index(), 501);
  EXPECT_EQ(presets->_slotFreeSet[1]->_slotPet->Index(), 0) << "a default preset shows the empty frame";

  ASSERT_TRUE(Click(first->_btnClickSlot.Get()));
  ASSERT_TRUE(Click(presets->_btnCopy.Get()));
  const auto save = net().Expect<C2S::sNetSend_DeckSaveT>(kDeckSave);
  ASSERT_TRUE(save && save->DeckInfo);
  EXPECT_EQ(save->DeckInfo->CharInfo.Items()[0]->CharUid, 9001u);
  C2S::sNetRecv_DeckSaveT saved;
  saved.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(kDeckSaveReply, saved);
  Tick(2);
  EXPECT_EQ(Text(first->_txtFreeSetName.Get()), "Ab cd");
  ASSERT_TRUE(Click(presets->_btnApply.Get()));
  EXPECT_EQ(Text(p->_txtTeamFreeSetName.Get()), "Ab cd") << "the applied preset keeps its name";
}

TEST_F(TeamPanelTest, TheEditorSavesAGuildBattleDeckByItsOwnRequest) {
  auto deck = std::make_shared<NP::sNetDeckInfoT>();
  deck->Slot = static_cast<uint8_t>(VORN::eNetDeckContentType::GUILD_BATTLE_2);
  for (uint64_t uid : {uint64_t{9002}, uint64_t{0}, uint64_t{9001}}) {
    auto m = std::make_shared<NP::sNetDeckCharInfoT>();
    m->CharUid = uid;
    deck->CharInfo.push_back(m);
  }
  deck->LeaderSlot = 2;
  std::vector<VORN::UIPopup_FreeSetSetting::Deck> applied;
  const std::function<void(VORN::UIPopup_FreeSetSetting::Deck)> apply = [&applied](auto d) { applied.push_back(d); };
  auto* editor = Open<VORN::UIPopup_FreeSetSetting>(
      engine::AnyList{engine::Any(deck), engine::Any(apply), engine::Any(VORN::UISlot_CharacterItem::TYPE::GuildBattle)});
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->CurrentSlot(), VORN::eNetDeckContentType::GUILD_BATTLE_2);
  EXPECT_TRUE(Shown(editor->_SlotDatas[2]._LeaderMark.Get()));
  ASSERT_TRUE(Click(editor->_btnApply.Get()));
  const auto save = net().Expect<C2S::sNetSend_GuildBattleDeckSaveT>(2203);
  ASSERT_TRUE(save && save->DeckInfo);
  EXPECT_EQ(save->DeckInfo->Slot, 111);
  EXPECT_EQ(save->DeckInfo->LeaderSlot, 2);
  ASSERT_EQ(save->DeckInfo->CharInfo.Items().size(), 3u);
  EXPECT_EQ(save->DeckInfo->CharInfo.Items()[0]->CharUid, 9002u);
  EXPECT_EQ(save->DeckInfo->CharInfo.Items()[2]->CharUid, 9001u);
  C2S::sNetRecv_GuildBattleDeckSaveT done;
  done.Result = VORN::eNetResultType::SUCCESS;
  net().Reply(2404, done);
  Tick(2);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0]->Slot, 111);
  EXPECT_FALSE(IsOpen<VORN::UIPopup_FreeSetSetting>());
}

// The rename refusal's message, checked apart from the flow above.
TEST_F(TeamPanelTest, ARenameRefusedForItsLengthSaysTheNameIsUnusable) {
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_btnFreeSet.Get()));
  VORN::UISlot_FreeSet* first = p->_entryFreeSet->_slotFreeSet[0].Get();
  first->ApplyChangeName("Ab cd");
  ASSERT_NE(net().Expect<C2S::sNetSend_DeckNameChangeT>(kDeckNameChange), nullptr);
  C2S::sNetRecv_DeckNameChangeT refused;
  refused.Result = VORN::eNetResultType::INVALID_STRING_LENGTH;
  net().Reply(kDeckNameChangeReply, refused);
  EXPECT_EQ(Strip(), "ERRMSG_NAME_UNABLE");
  EXPECT_EQ(Text(first->_txtFreeSetName.Get()), "UI_TEAMSETTING_PRESET_NAME_01");
}

// Opened for a guild battle: no way back but a save; accept is on from the
// start and a saved team closes the panel.
TEST_F(TeamPanelTest, AGuildBattleTeamIsLeftOnlyBySavingIt) {
  UIPanel_TeamManage* p = OpenPanel(engine::AnyList{VORN::eOpenDeckType::GVG});
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(Shown(p->BtnBack()));
  EXPECT_FALSE(Shown(p->_btnQuit.Get()));
  EXPECT_TRUE(AcceptOn(*p)) << "nothing edited, yet a guild battle's team can be sent";
  p->Back(std::nullopt);  // what the back key runs on the top window
  Tick();
  EXPECT_EQ(Strip(), "ERRMSG_GUILD_BATTLE_NOT_USE");
  EXPECT_TRUE(IsOpen<UIPanel_TeamManage>());
  ASSERT_TRUE(Click(p->BtnAcceptTeam()));
  ASSERT_NE(net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange), nullptr);
  net().Reply(kCharacterChangeReply, ChangeReply({}, 9001));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPanel_TeamManage>());
  EXPECT_EQ(Strip(), "MSG_TEAMSETTING_CHANGE");
}

// A guild battle's team that is all dead is raised before it is saved: the
// resurrect request goes first, the hero change follows its success, and a
// refusal gives accept back.
TEST_F(TeamPanelTest, AGuildBattlesDeadTeamIsRaisedBeforeItIsSaved) {
  state.FieldTeam({{9001, 101}, {9002, 102}, {9003, 103}});
  for (int32_t actor : {100, 101, 102}) {
    C2S::sNetRecv_NtfyUpdateHpT hp;
    hp.Info = std::make_shared<NP::sNetUpdateHpInfoT>();
    hp.Info->ActorId = actor;
    hp.Info->Hp = 0;
    hp.Info->MaxHp = 1000;
    net().Push(kUpdateHpPush, hp);
  }
  ASSERT_TRUE(dm->IsUserPawnAllDead());
  UIPanel_TeamManage* p = OpenPanel(engine::AnyList{VORN::eOpenDeckType::GVG});
  ASSERT_NE(p, nullptr);
  for (const auto result : {VORN::eNetResultType::FAIL, VORN::eNetResultType::SUCCESS}) {
    Advance(VORN::kMessagePanelClipLength + 0.5f);
    ASSERT_TRUE(Click(p->BtnAcceptTeam()));
    const auto raise = net().Expect<C2S::sNetSend_ResurrectT>(kResurrect);
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->ResurrectType, VORN::eNetResurrectType::GUILD_BATTLE);
    net().ExpectNothingMore();  // the hero change waits for the answer
    C2S::sNetRecv_ResurrectT answer;
    answer.Result = result;
    answer.ResurrectType = VORN::eNetResurrectType::GUILD_BATTLE;
    net().Reply(kResurrectReply, answer);
    Tick(2);
    if (result != VORN::eNetResultType::SUCCESS) {
      EXPECT_FALSE(p->BtnAcceptTeam()->IsDisabledState()) << "a refusal gives accept back";
      net().ExpectNothingMore();
    }
  }
  // Raised, the client asks for what is around it, then saves the team.
  ASSERT_NE(net().Expect<C2S::sNetSend_GetAroundT>(kGetAround), nullptr);
  ASSERT_NE(net().Expect<C2S::sNetSend_CharacterChangeT>(kCharacterChange), nullptr);
}

// The guild battle's team entry: three deck widgets made once from the
// prototype, each the stored deck or an empty one of its kind; a click
// selects the kind, and a deck applied redraws only the widget of its kind.
TEST_F(TeamPanelTest, TheGuildBattleTeamEntryShowsItsThreeDecksAndSelectsOne) {
  PushOwnedPets({501}, 0);
  EnterWithDecks({DeckOf(111, "", 0, {9001, 9002, 0}, 501)});
  engine::GameObject* host = engine::GameObject::Create("GuildBattleHost");
  engine::TemplateContext t("GuildBattleHost", *host);
  VORN::UIEntry_GuildBattleTeamManage* entry = VORN::BuildGuildBattleTeamManageAt(t, "_teamManage");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->_GuildBattleDeckPrototype.Get(), nullptr) << "the boot registers the deck widget";
  Tick();
  entry->Setup(std::nullopt);
  Tick();
  ASSERT_NE(entry->FreeSetSlot(), nullptr);
  ASSERT_EQ(entry->FreeSetSlot()->size(), 3u);
  EXPECT_FALSE(Shown(entry->_GuildBattleDeckPrototype.Get()));
  std::vector<VORN::UISlot_GuildBattleDeck*> widgets;
  for (const auto& data : *entry->FreeSetSlot()) widgets.push_back(data._SlotFreeSet.Get());
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_NE(widgets[i], nullptr);
    EXPECT_EQ(static_cast<int>((*entry->FreeSetSlot())[i]._Type), 110 + static_cast<int>(i));
    EXPECT_EQ(widgets[i]->DeckData()->Slot, 110 + i);
  }
  EXPECT_TRUE(widgets[0]->IsEmptyDeck()) << "no stored deck: an empty one";
  EXPECT_EQ(widgets[0]->DeckData()->Name.value_or("?"), "");
  EXPECT_FALSE(widgets[1]->IsEmptyDeck());
  EXPECT_EQ(Text(widgets[1]->_DeckName.Get()), "UI_GUILDBATTLE_BATTLEREADY_TEAM_02");
  EXPECT_TRUE(Shown(widgets[1]->_CharDeckSlot[0].Get()));
  EXPECT_FALSE(Shown(widgets[1]->_CharDeckSlot[2].Get()));
  EXPECT_TRUE(Shown(widgets[1]->_slotPet.Get()));

  ASSERT_TRUE(PressDirect(widgets[1]->_btnSlot.Get()));
  EXPECT_EQ(static_cast<int>(entry->CurSelectDeckType()), 111);
  entry->UpdateSlotSelectState();
  EXPECT_TRUE(widgets[1]->_SelectImgObj->activeSelf());
  EXPECT_FALSE(widgets[0]->_SelectImgObj->activeSelf());

  auto edited = DeckOf(112, "", 0, {9003, 0, 0});
  entry->ApplyDeck(edited);
  EXPECT_EQ(widgets[2]->DeckData(), edited);
  EXPECT_NE(widgets[1]->DeckData(), edited);
  // A second set-up reuses the three widgets and clears the selection.
  entry->Setup(std::nullopt);
  EXPECT_EQ(entry->FreeSetSlot()->size(), 3u);
  EXPECT_EQ((*entry->FreeSetSlot())[0]._SlotFreeSet.Get(), widgets[0]);
  EXPECT_EQ(static_cast<int>(entry->CurSelectDeckType()), 0);
  engine::Object::DestroyImmediate(host);
}

// The arrange button fills every slot whose content is open with an owned
// hero, each hero once; a closed slot keeps what it holds, and a dead team
// hero stops the whole arrangement with its dialog. (The heroes here are of
// one battle power, so which open slot gets which is not compared.)
TEST_F(TeamPanelTest, TheArrangeButtonFillsTheOpenSlotsAndADeadHeroStopsIt) {
  // Slot 0 leads with 102 beside 104; 101 and 103 are owned too.
  state.FieldTeam({{9002, 102}, {9004, 104}, {0, 0}});
  // Contents opened by the server integration flag: 0 closes one.
  auto contents = [](int64_t closed) {
    std::string rows = "[";
    for (const int64_t index : {7, 17, 20})
      rows += std::string(rows.size() > 1 ? "," : "") + R"({"CONTENTS_INDEX": )" + std::to_string(index) +
              R"(, "VIEW_TYPE": 0, "CONDITION_TYPE_01": 3, "CONDITION_VALUE_01": )" + (index == closed ? "0" : "1") + "}";
    rows += "]";
    return ContentRows(rows);
  };
  constexpr int64_t kAny = -1;  // some owned hero
  const struct {
    const char* name;
    int64_t closed;  // TEAM_SETTING 17, OPEN_CHAR_SLOT_3 20
    Indexes after;
  } cases[] = {
      {"every slot open", 0, {kAny, kAny, kAny}},
      {"slot 0 closed keeps its hero", 17, {102, kAny, kAny}},
      {"slot 2 closed stays empty", 20, {kAny, kAny, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(contents(c.closed));
    UIPanel_TeamManage* p = OpenPanel();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Shown(p->_btnAutoTeamSet.Get()));
    EXPECT_EQ(Slots(*p), (Indexes{102, 104, 0}));
    ASSERT_TRUE(Click(p->_btnAutoTeamSet.Get()));
    const Indexes shown = Slots(*p);
    std::set<int64_t> heroes;
    for (size_t i = 0; i < 3; ++i) {
      if (c.after[i] != kAny) {
        EXPECT_EQ(shown[i], c.after[i]) << "slot " << i;
        if (shown[i] != 0) heroes.insert(shown[i]);
        continue;
      }
      EXPECT_TRUE(shown[i] >= 101 && shown[i] <= 104) << "slot " << i << " holds " << shown[i];
      EXPECT_TRUE(heroes.insert(shown[i]).second) << "hero " << shown[i] << " twice";
    }
    EXPECT_EQ(Saved(*dm), (Indexes{102, 104, 0})) << "nothing is saved before accept";
    VORN::UIManager::CloseWindow<UIPanel_TeamManage>(false);
    Tick(3);
  }
  ASSERT_TRUE(contents(0));
  // The fielded 104 (actor 101) falls.
  C2S::sNetRecv_NtfyUpdateHpT hp;
  hp.Info = std::make_shared<NP::sNetUpdateHpInfoT>();
  hp.Info->ActorId = 101;
  hp.Info->Hp = 0;
  hp.Info->MaxHp = 1000;
  net().Push(kUpdateHpPush, hp);
  UIPanel_TeamManage* p = OpenPanel();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(Click(p->_btnAutoTeamSet.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_NOT_HERO_PRESET_CHANGE");
  EXPECT_EQ(Slots(*p), (Indexes{102, 104, 0})) << "nothing moved";
  ASSERT_TRUE(PressDialog(1));
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
}

TEST_F(TeamPanelTest, TheMenuOpensThePanelOfTheBoot) {
  EXPECT_EQ(VORN::UIManager::ResolveWindowType("UIPanel_TeamManage", Arvelin::UIPanel::StaticType()),
            &UIPanel_TeamManage::StaticType());
  EXPECT_EQ(VORN::UIManager::ResolveWindowType("UIPopup_TeamSelect", Arvelin::UIPopup::StaticType()),
            &UIPopup_TeamSelect::StaticType());
}

// The name popup over limits 2 (least), 8 (ASCII) and 4 (any other):
// what typing leaves in the field and what OK does with it.
TEST_F(TeamPanelTest, TheNamePopupCutsTypedNamesWholeAndRefusesWhatItMust) {
  using VORN::UIPopup_NameSetting;
  struct Case {
    const char* name;
    const char* typed;
    const char* kept;     // the field after the text went in
    const char* message;  // the strip after OK; empty: accepted
  };
  const Case cases[] = {
      {"ASCII up to its maximum", "Abcdefgh", "Abcdefgh", ""},
      {"ASCII past it is cut", "Abcdefghij", "Abcdefgh", ""},
      {"one letter is too short", "A", "A", "ERRMSG_TEXT_LENGTH_FAIL_CONDITION|2|8"},
      {"non-ASCII switches to its own maximum", "Ab\xea\xb0\x80" "cdef", "Ab\xea\xb0\x80" "c", ""},
      // A pair at units 4-5 would cross the limit of 4: it goes whole.
      {"a pair crossing the limit is left out whole", "Abc\xf0\x9f\x98\x80", "Abc", ""},
      {"a pair ending at the limit is kept", "Ab\xf0\x9f\x98\x80", "Ab\xf0\x9f\x98\x80", ""},
      {"a space is allowed", "Ab cd", "Ab cd", ""},
      {"an underscore is refused", "Ab_cd", "Ab_cd", "ERRMSG_NOT_USE_TEXT"},
      {"a full stop is refused", "Ab.cd", "Ab.cd", "ERRMSG_NOT_USE_TEXT"},
      {"a standalone jamo is refused", "Ab\xe3\x84\xb1", "Ab\xe3\x84\xb1", "ERRMSG_NOT_USE_TEXT"},
      {"markup is a name like any other", "<b>x", "<b>x", ""},
  };
  for (const Case& k : cases) {
    std::vector<std::string> applied;
    UIPopup_NameSetting::Apply apply = [&applied](std::string name) { applied.push_back(std::move(name)); };
    auto* popup = Open<UIPopup_NameSetting>(engine::AnyList{UIPopup_NameSetting::eType::DeckName, apply});
    ASSERT_NE(popup, nullptr) << k.name;
    // As a paste: the whole text at once.
    popup->_inpteamSetName->SetText(k.typed);
    Tick();
    EXPECT_EQ(popup->_inpteamSetName->text(), k.kept) << k.name;
    ASSERT_TRUE(Click(popup->_btnOk.Get())) << k.name;
    if (*k.message) {
      EXPECT_EQ(Strip(), k.message) << k.name;
      EXPECT_TRUE(applied.empty()) << k.name;
      EXPECT_TRUE(IsOpen<UIPopup_NameSetting>()) << k.name;
      ASSERT_TRUE(Click(popup->_btnCancel.Get()));
      Advance(VORN::kMessagePanelClipLength + 0.5f);  // the strip over the screen goes
    } else {
      EXPECT_EQ(applied, std::vector<std::string>{k.kept}) << k.name;
    }
    EXPECT_FALSE(IsOpen<UIPopup_NameSetting>()) << k.name;
  }
  // Typed key by key, the field takes no half of a pair: no lone surrogate
  // reaches the name.
  for (const char* typed : {"Abc\xf0\x9f\x98\x80", "Ab\xf0\x9f\x98\x80"}) {
    auto* typing = Open<UIPopup_NameSetting>(engine::AnyList{UIPopup_NameSetting::eType::DeckName, UIPopup_NameSetting::Apply{}});
    ASSERT_NE(typing, nullptr);
    engine::UITestDriver::Type(typing->_inpteamSetName.Get(), typed);
    Tick();
    const std::string kept = typing->_inpteamSetName->text();
    EXPECT_EQ(kept, std::string(typed).substr(0, std::string(typed).size() - 4)) << typed;
    ASSERT_TRUE(Click(typing->_btnCancel.Get()));
  }
  // The family ability preset's length message is its own.
  auto* popup = Open<UIPopup_NameSetting>(engine::AnyList{UIPopup_NameSetting::eType::FamilyAbilityName,
                                                          UIPopup_NameSetting::Apply{}});
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Click(popup->_btnOk.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_TEXT_LENGTH_FAIL_CONDITION_PRESET|2|8");
}

}  // namespace
}  // namespace screentest
