// The family ability panel as the dungeon lobbies open it (by class name),
// on the presets the sign-in snapshot brings and the game server's replies:
// the tabs over the bought presets, the save of an edited preset before the
// switch, buying, applying, resetting and renaming, and the points push.
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/common/ContentRecords_records.h"
#include "tables/TableManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/character/family/UIPanel_Account_Abillty.h"
#include "ui/screens/character/family/UIPopup_AccountAbility.h"
#include "ui/screens/character/growth/UIPopup_TotalAbilityDetailInfo.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"

namespace screentest {
namespace family_ability_panel {

using namespace VORN;
namespace C2S = NetPacket::C2S;
using Info = NetPacket::sNetFamilyAbilityInfoT;
using Preset = NetPacket::sNetFamilyAbilityPresetInfoT;
using Chain = std::vector<std::pair<int64_t, int16_t>>;

// Requests and replies have their own id enums, so each pair is named here once. The casts give
// the plain 16-bit ids that the net helper is called with.
constexpr auto kSave = uint16_t(C2S::eNetSendPID::FamilyAbilityPresetSave);
constexpr auto kSaveReply = uint16_t(C2S::eNetRecvPID::FamilyAbilityPresetSave);
constexpr auto kBuy = uint16_t(C2S::eNetSendPID::FamilyAbilityPresetBuy);
constexpr auto kBuyReply = uint16_t(C2S::eNetRecvPID::FamilyAbilityPresetBuy);
constexpr auto kChange = uint16_t(C2S::eNetSendPID::FamilyAbilityPresetChange);
constexpr auto kChangeReply = uint16_t(C2S::eNetRecvPID::FamilyAbilityPresetChange);
constexpr auto kReset = uint16_t(C2S::eNetSendPID::FamilyAbilityPresetReset);
constexpr auto kResetReply = uint16_t(C2S::eNetRecvPID::FamilyAbilityPresetReset);
constexpr auto kRename = uint16_t(C2S::eNetSendPID::FamilyAbilityPresetNameChange);
constexpr auto kRenameReply = uint16_t(C2S::eNetRecvPID::FamilyAbilityPresetNameChange);

// An empty name is a real case: the panel then shows a numbered label such as "Preset 1". The used
// points are not worked out from the chain, so callers pass a number that fits it.
std::shared_ptr<Preset> MakePreset(int16_t num, Chain attack = {}, int16_t using_ = 0, std::string name = {}) {
  auto p = std::make_shared<Preset>();
  p->PresetNum = num;
  p->UsingPoint = using_;
  p->PresetName = std::move(name);
  for (const auto& [idx, level] : attack) {
    auto e = std::make_shared<Info>();
    e->FamilyAbilityIdx = idx;
    e->Level = level;
    p->AttackList.push_back(e);
  }
  return p;
}

// The entries come out in list order, so an equality check covers the order too.
Chain AttackOf(const Preset& p) {
  Chain out;
  for (const auto& e : p.AttackList) out.emplace_back(e->FamilyAbilityIdx, e->Level);
  return out;
}

// A test signs in first, because the panel shows the presets and points of that snapshot, and then
// opens the panel. RaiseFirst edits the shown preset through the real level popup, and ReplySave
// plays the server's answer to the save that such an edit leads to.
class FamilyAbilityPanel : public ScreenBed {
 protected:
  std::string Pack() const override { return "family"; }
  void SeedTables() override {
    ScreenBed::SeedTables();
    TableManager::SetCustomTables();
  }
  // The sign-in snapshot: points, the active preset, the bought presets, feso.
  void SignIn(int16_t points, int16_t active, std::vector<std::shared_ptr<Preset>> presets, int64_t feso = 0) {
    net();
    C2S::sNetRecv_CharacterInitT init;
    init.UserUid = 77;
    init.FamilyName = "Hearth";
    init.FamilyAbilityPoint = points;
    // The active number also decides which preset the panel shows first: with 2 here, the second
    // tab is lit on opening.
    init.FamilyAbilityPresetNum = active;
    for (auto& p : presets) init.FamilyAbilityInfoList.push_back(p);
    // A feso entry is sent even when the amount is 0, so a test that ignores prices still has a
    // defined balance.
    auto coin = std::make_shared<NetPacket::sNetCurrencyInfoT>();
    coin->CurrencyType = eNetCurrencyType::FESO;
    coin->CurrencyValue = feso;
    init.CurrencyInfoList.push_back(coin);
    dm->SetupRecvPkt_CharacterInit(init);
  }
  // Opened as the daily and tower lobbies open it.
  UIPanel_Account_Abillty* OpenPanel() {
    // A player past the panel's tutorial, whose overlay would cover it.
    dm->SetTutorialState(Types::eTutorialSaveType::FamilyAbility, true);
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_Account_Abillty", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
    Tick(3);
    auto* p = UIManager::GetWindow<UIPanel_Account_Abillty>();
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. Callers
    // therefore check the pointer themselves.
    EXPECT_TRUE(p && IsOpen<UIPanel_Account_Abillty>()) << "the boot registers the panel's template";
    return p;
  }
  // Row, step and place all count from 0. Place 1 is the middle icon, and places 0 and 2 are the
  // sides, so row 0, step 0, place 1 is ability 5001.
  static UISlot_AbilityIcon* Icon(UIEntry_AbilityInfo& info, size_t row, size_t step, size_t place) {
    return info._typeList[row]->_stepList[step]->_icon[place].Get();
  }
  // Raises the attack step-1 ability by `levels` in the level popup and applies.
  void RaiseFirst(UIEntry_AbilityInfo& info, int levels) {
    // The first step has one ability, which sits in the middle place. The shown preset needs
    // enough free points and enough levels left below the top of 5 for `levels` presses.
    ASSERT_TRUE(Click(Icon(info, 0, 0, 1)->_btn.Get()));
    auto* popup = UIManager::GetWindow<UIPopup_AccountAbility>();
    ASSERT_TRUE(popup && IsOpen<UIPopup_AccountAbility>());
    for (int i = 0; i < levels; ++i) ASSERT_TRUE(Click(popup->_btnPlus.Get()));
    ASSERT_TRUE(Click(popup->_btnLevelUp.Get()));
    // An accepted apply closes the popup by itself, so a popup that is still open means the edit
    // was refused.
    ASSERT_FALSE(IsOpen<UIPopup_AccountAbility>());
  }
  // Tabs count from 0 and presets from 1, so tab i belongs to preset i + 1.
  static bool TabOn(UIEntry_AbilityInfo& info, size_t i) { return info._decks[i]->isOn(); }
  // The saved preset in the answer is what the model takes over. Tests echo the sent preset for a
  // success and pass null with a failure.
  void ReplySave(eNetResultType result, std::shared_ptr<Preset> saved) {
    C2S::sNetRecv_FamilyAbilityPresetSaveT answer;
    answer.Result = result;
    answer.PresetInfo = std::move(saved);
    net().Reply(kSaveReply, answer);
  }
};

TEST_F(FamilyAbilityPanel, TabsShowTheBoughtPresetsAndStepsPlaceTheirAbilities) {
  // Preset 1 has no name and preset 2 has one, so both kinds of label appear in one opening.
  // Having 2 active shows that the panel does not simply start on the first tab.
  SignIn(20, 2, {MakePreset(1), MakePreset(2, {{5001, 5}}, 9, "Boss")});
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AbilityInfo& info = *panel->_info;
  EXPECT_EQ(Text(info._deckName.Get()), "Boss");
  EXPECT_EQ(info.selectedPresetNum(), 2);
  EXPECT_TRUE(TabOn(info, 1));
  EXPECT_TRUE(info._btnSelect->IsDisabledState()) << "the shown preset is the active one";
  // The disabled state is only a look here: the button stays pressable, so that a press on the
  // active preset can be answered with a notice.
  EXPECT_TRUE(info._btnSelect->interactable());
  // 20 family points minus the 9 used by the shown preset.
  EXPECT_EQ(Text(info._pointCount.Get()), "11");
  EXPECT_EQ(Text(info._typeList[0]->_title.Get()), "Attack 5");
  const std::vector<std::string> labels = {"Preset 1", "Boss", "Preset 3", "Preset 4", "Preset 5", "Preset 6", "Preset 7", "Preset 8"};
  for (size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(Text(info._deckNames[i].Get()), labels[i]) << "tab " << i;
    // Two presets are bought, so the locks begin at the third tab, index 2.
    EXPECT_EQ(Shown(info._deckLocks[i].Get()), i >= 2) << "tab " << i;
    EXPECT_TRUE(Shown(info._decks[i].Get())) << "eight table rows, eight tabs";
  }
  // One ability in the middle, two at the sides.
  const struct {
    size_t step;
    std::array<bool, 3> shown;
  } steps[] = {{0, {false, true, false}}, {1, {true, false, true}}, {2, {false, true, false}}, {3, {false, false, false}}};
  // The last step has no attack ability in the tables, so all three of its places stay hidden.
  for (const auto& s : steps)
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(Shown(Icon(info, 0, s.step, k)), s.shown[k]) << "step " << s.step + 1 << " icon " << k;
  EXPECT_NE(panel->TutorialSlot(), nullptr);
  EXPECT_NE(panel->PointAreaRT(), nullptr);

  // The totals of the shown preset, by stat type.
  ASSERT_TRUE(Click(info._btnTotalStatus.Get()));
  auto* totals = UIManager::GetWindow<UIPopup_TotalAbilityDetailInfo>();
  ASSERT_TRUE(totals && IsOpen<UIPopup_TotalAbilityDetailInfo>());
  // Group 0 carries the attack chain, the only one this preset fills.
  ASSERT_TRUE(totals->_list.ContainsKey(0));
  // The value of 5001 at level 5, the same figure the direct totals check expects for it.
  EXPECT_FLOAT_EQ(*totals->_list.Find(0)->Find(static_cast<int32_t>(eNetAbilityType::ATK_IN)), 6.25f);
  net().ExpectNothingMore();
}

TEST_F(FamilyAbilityPanel, TotalsSumEveryTakenLevelByStatInTheOrderFirstMet) {
  // The levels cover three cases: a stat of its own (5001), two abilities that share a stat (5003
  // and 5004), and a level of 0 that must add nothing (5002).
  const auto preset = MakePreset(1, {{5001, 5}, {5003, 2}, {5004, 1}, {5002, 0}});
  // Called on a bare list with no sign-in and no panel: it needs only the ability tables that the
  // fixture loads.
  const auto totals = VORN::family_ability::SetSkillAbilityDetailList(preset->AttackList);
  std::vector<std::pair<int32_t, float>> got;
  for (const auto& e : totals) got.emplace_back(e.key, e.value);
  // 5001 puts stat 21 first and 5003 opens stat 77 with 2.5. 5004 then adds 1.25 to that entry
  // instead of starting a third one. The sums have exact binary values, so comparing floats with
  // == works here.
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, float>>{{21, 6.25f}, {77, 2.5f + 1.25f}}));
}

TEST_F(FamilyAbilityPanel, TheTotalsPopupHidesAGroupItWasNotGiven) {
  using Groups = UIPopup_TotalAbilityDetailInfo::Groups;
  using Values = UISlot_SkillAbilityDetailGroupItem::Values;
  // Each key becomes one group with a single stat. The 1.5 is a filler, as only the visibility of
  // the groups is checked.
  const auto open = [&](std::vector<int32_t> keys) {
    auto groups = std::make_shared<Groups>();
    for (const int32_t k : keys) {
      Values v;
      v.Add(static_cast<int32_t>(eNetAbilityType::ATK_IN), 1.5f);
      groups->Add(k, v);
    }
    return Open<UIPopup_TotalAbilityDetailInfo>(
        engine::AnyList{engine::Any(UIPopup_TotalAbilityDetailInfo::eType::SkillAbilityDetail), engine::Any(groups)});
  };
  auto* popup = open({0, 1, 2});
  ASSERT_NE(popup, nullptr);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Shown(popup->_DetailGroupItems[i].Get())) << i;
  // The popup is closed and opened again with fewer groups, so a group left visible by the first
  // opening would be caught.
  UIManager::CloseWindow<UIPopup_TotalAbilityDetailInfo>(false);
  Tick(2);
  popup = open({1});
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(Shown(popup->_DetailGroupItems[0].Get()));
  EXPECT_TRUE(Shown(popup->_DetailGroupItems[1].Get()));
  EXPECT_FALSE(Shown(popup->_DetailGroupItems[2].Get()));
}

TEST_F(FamilyAbilityPanel, LeavingAnEditedPresetSavesItOnceAndShowsTheNextOnlyAfterTheReply) {
  // Three bought presets are needed: one to edit, one to move to, and one to move on to without
  // any edit.
  SignIn(30, 1, {MakePreset(1), MakePreset(2), MakePreset(3)});
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AbilityInfo& info = *panel->_info;
  // Two levels of 5001 cost 1 point each, which is why the count drops from 30 to 28 and the save
  // carries 2 used points.
  RaiseFirst(info, 2);
  // The panel edits a working copy. The preset in the model is a separate object and changes when
  // a successful save is answered.
  EXPECT_EQ(AttackOf(*info.currentPresetInfo()), (Chain{{5001, 2}}));
  EXPECT_EQ(Text(info._pointCount.Get()), "28");
  EXPECT_TRUE(AttackOf(**dm->FamilyData().abilityPresetInfos.Find(1)).empty()) << "the model waits for the save";

  // A refused save keeps preset 1 and its tab.
  ASSERT_TRUE(Click(info._decks[1].Get()));
  auto sent = net().Expect<C2S::sNetSend_FamilyAbilityPresetSaveT>(kSave);
  ASSERT_TRUE(sent && sent->PresetInfo);
  EXPECT_EQ(sent->PresetInfo->PresetNum, 1);
  EXPECT_EQ(info.selectedPresetNum(), 1) << "shown only after the reply";
  // After a refusal the edit must survive: the next attempt is expected to send the same chain
  // again.
  ReplySave(eNetResultType::FAIL, nullptr);
  EXPECT_EQ(info.selectedPresetNum(), 1);
  // The click was on the second tab, so the lit tab has to go back to match the preset still on
  // show.
  EXPECT_TRUE(TabOn(info, 0));
  EXPECT_FALSE(TabOn(info, 1));

  // The same click works again after the refusal, so a failed save must not leave the panel
  // waiting for an answer.
  ASSERT_TRUE(Click(info._decks[1].Get()));
  sent = net().Expect<C2S::sNetSend_FamilyAbilityPresetSaveT>(kSave);
  ASSERT_TRUE(sent && sent->PresetInfo);
  EXPECT_EQ(AttackOf(*sent->PresetInfo), (Chain{{5001, 2}}));
  EXPECT_EQ(sent->PresetInfo->UsingPoint, 2);
  // A success does two things: the model takes the preset from the reply, and the switch that was
  // held back goes through.
  ReplySave(eNetResultType::SUCCESS, sent->PresetInfo);
  EXPECT_EQ(info.selectedPresetNum(), 2);
  EXPECT_EQ(Text(info._deckName.Get()), "Preset 2");
  EXPECT_EQ(AttackOf(**dm->FamilyData().abilityPresetInfos.Find(1)), (Chain{{5001, 2}}));

  // An unchanged preset is left without a request.
  ASSERT_TRUE(Click(info._decks[2].Get()));
  // Nothing was edited on preset 2, so the switch happens within the click and waits for no reply.
  EXPECT_EQ(info.selectedPresetNum(), 3);
  net().ExpectNothingMore();
}

TEST_F(FamilyAbilityPanel, ALockedTabBuysTheNextPresetAfterSavingTheOneLeft) {
  // Three presets are bought, so the next to buy is number 4, whichever locked tab is pressed.
  // 1000 feso covers its price of 400.
  SignIn(30, 1, {MakePreset(1), MakePreset(2), MakePreset(3)}, 1000);
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AbilityInfo& info = *panel->_info;
  RaiseFirst(info, 1);

  // Tab 7 prices preset 4; the edits of preset 1 are saved first.
  ASSERT_TRUE(Click(info._decks[6].Get()));
  auto sent = net().Expect<C2S::sNetSend_FamilyAbilityPresetSaveT>(kSave);
  ASSERT_TRUE(sent && sent->PresetInfo);
  // The cost popup follows only once this save has succeeded. Without the reply the purchase would
  // not be offered yet.
  ReplySave(eNetResultType::SUCCESS, sent->PresetInfo);
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && IsOpen<UIPopup_Common_Cost>());
  ASSERT_TRUE(cost->_args);
  EXPECT_EQ(*cost->_args->currencies.Find(static_cast<int64_t>(eNetCurrencyType::FESO)), 400);
  ASSERT_TRUE(PressDirect(cost->BtnEnter()));
  ASSERT_NE(net().Expect<C2S::sNetSend_FamilyAbilityPresetBuyT>(kBuy), nullptr);
  // A refusal after the player has confirmed must undo the tab as well, since the click had been
  // on a tab that belongs to no bought preset.
  C2S::sNetRecv_FamilyAbilityPresetBuyT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(kBuyReply, refused);
  EXPECT_TRUE(TabOn(info, 0)) << "a refused purchase puts the shown preset's tab back";
  EXPECT_FALSE(TabOn(info, 6));
  EXPECT_EQ(info.selectedPresetNum(), 1);

  // Declined in the cost popup: the tab goes back, nothing sent.
  ASSERT_TRUE(Click(info._decks[5].Get()));
  // No save comes first this time: preset 1 was saved on the earlier attempt and has not been
  // edited since.
  cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && IsOpen<UIPopup_Common_Cost>());
  ASSERT_TRUE(PressDirect(cost->_btnCancel.Get()));
  EXPECT_TRUE(TabOn(info, 0));

  ASSERT_TRUE(Click(info._decks[6].Get()));
  cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && IsOpen<UIPopup_Common_Cost>());
  ASSERT_TRUE(PressDirect(cost->BtnEnter()));
  ASSERT_NE(net().Expect<C2S::sNetSend_FamilyAbilityPresetBuyT>(kBuy), nullptr);
  C2S::sNetRecv_FamilyAbilityPresetBuyT bought;
  // The result field keeps its default, which the panel takes as a success. The reply's number
  // decides which preset opens.
  bought.PresetNum = 4;
  net().Reply(kBuyReply, bought);
  EXPECT_EQ(info.selectedPresetNum(), 4);
  // The player pressed the seventh tab, but the bought preset is number 4, so the fourth tab
  // lights up and loses its lock.
  EXPECT_TRUE(TabOn(info, 3));
  EXPECT_EQ(Text(info._deckName.Get()), "Preset 4");
  EXPECT_FALSE(Shown(info._deckLocks[3].Get()));
  net().ExpectNothingMore();
}

TEST_F(FamilyAbilityPanel, TooLittleFesoRefusesThePurchaseAndKeepsTheShownTab) {
  // With one preset bought, the next is number 2 at 200 feso, and 150 is too little. The balance
  // is checked before the cost popup opens and before any request is sent.
  SignIn(30, 1, {MakePreset(1)}, 150);
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AbilityInfo& info = *panel->_info;
  ASSERT_TRUE(Click(info._decks[3].Get()));
  EXPECT_EQ(Strip(), "ERRMSG_PRESET_NOT_ENOUGH_FESO") << "preset 2 costs 200";
  EXPECT_FALSE(IsOpen<UIPopup_Common_Cost>());
  EXPECT_TRUE(TabOn(info, 0));
  net().ExpectNothingMore();
}

TEST_F(FamilyAbilityPanel, ApplyResetRenameAndThePointPush) {
  // The steps below build on each other in one panel: preset 2 is shown, edited, applied, reset
  // and renamed, so their order matters. 5001 starts at 3 of 5, which leaves room for one more
  // level.
  SignIn(30, 1, {MakePreset(1), MakePreset(2, {{5001, 3}}, 4)});
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AbilityInfo& info = *panel->_info;
  ASSERT_TRUE(Click(info._btnSelect.Get()));
  EXPECT_EQ(Strip(), "MSG_ALREADY_APPLY_PRESET");
  // Preset 1 was not edited, so this switch needs no save and no reply.
  ASSERT_TRUE(Click(info._decks[1].Get()));
  ASSERT_EQ(info.selectedPresetNum(), 2);
  EXPECT_FALSE(info._btnSelect->IsDisabledState());

  // Applying an edited preset saves it first, then applies it as shown.
  RaiseFirst(info, 1);
  ASSERT_TRUE(Click(info._btnSelect.Get()));
  auto saved = net().Expect<C2S::sNetSend_FamilyAbilityPresetSaveT>(kSave);
  ASSERT_TRUE(saved && saved->PresetInfo);
  // The raised level is in the saved preset: 3 from the sign-in plus 1.
  EXPECT_EQ(AttackOf(*saved->PresetInfo), (Chain{{5001, 4}}));
  ReplySave(eNetResultType::SUCCESS, saved->PresetInfo);
  // The change request is held until the save succeeds, so the server applies the preset with its
  // edits and not the older state.
  auto change = net().Expect<C2S::sNetSend_FamilyAbilityPresetChangeT>(kChange);
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(change->PresetNum, 2);
  C2S::sNetRecv_FamilyAbilityPresetChangeT applied;
  applied.PresetNum = 2;
  net().Reply(kChangeReply, applied);
  // The active number in the model moves with the reply, and the button then takes its disabled
  // look for the preset on show.
  EXPECT_EQ(dm->FamilyAbilityPresetNum(), 2);
  EXPECT_TRUE(info._btnSelect->IsDisabledState());

  // Reset asks first; its reply empties the shown preset.
  ASSERT_TRUE(Click(info._btnReset.Get()));
  // The request for the reset goes out after this answer to the dialog, not from the reset button
  // itself.
  ASSERT_TRUE(PressDialog(2));
  auto reset = net().Expect<C2S::sNetSend_FamilyAbilityPresetResetT>(kReset);
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->PresetNum, 2);
  C2S::sNetRecv_FamilyAbilityPresetResetT wiped;
  wiped.PresetNum = 2;
  net().Reply(kResetReply, wiped);
  EXPECT_TRUE(AttackOf(*info.currentPresetInfo()).empty());
  // With the chain emptied nothing is used, so the full 30 points show again.
  EXPECT_EQ(Text(info._pointCount.Get()), "30");

  // Rename: the same name sends nothing; a new one is shown once answered.
  for (const char* typed : {"Preset 2", "Alpha"}) {
    // Lets the clip of a message panel run out, with half a second to spare, before the rename
    // button is pressed again.
    Advance(kMessagePanelClipLength + 0.5f);
    ASSERT_TRUE(Click(info._btnRename.Get()));
    auto* popup = UIManager::GetWindow<UIPopup_NameSetting>();
    ASSERT_TRUE(popup && IsOpen<UIPopup_NameSetting>());
    // Preset 2 has no stored name, so "Preset 2" is its numbered label. Typing that label counts
    // as no change.
    popup->_inpteamSetName->SetText(typed);
    ASSERT_TRUE(Click(popup->_btnOk.Get()));
  }
  auto rename = net().Expect<C2S::sNetSend_FamilyAbilityPresetNameChangeT>(kRename);
  ASSERT_NE(rename, nullptr);
  // Had the unchanged name been sent as well, a second rename request would be left over for the
  // closing check.
  EXPECT_EQ(rename->PresetName.value_or(""), "Alpha");
  C2S::sNetRecv_FamilyAbilityPresetNameChangeT named;
  named.PresetNum = 2;
  // The name in the reply goes to both places that show it, the heading and the tab.
  named.PresetName = "Alpha";
  net().Reply(kRenameReply, named);
  EXPECT_EQ(Text(info._deckName.Get()), "Alpha");
  EXPECT_EQ(Text(info._deckNames[1].Get()), "Alpha");

  C2S::sNetRecv_NtfyFamilyAbilityPointUpdateT points;
  points.FamilyAbilityPoint = 40;
  // The panel is open and no preset points are used, so the pushed total must appear at once as
  // the free points.
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyFamilyAbilityPointUpdate), points);
  EXPECT_EQ(Text(info._pointCount.Get()), "40");
  net().ExpectNothingMore();
}

}  // namespace family_ability_panel
}  // namespace screentest
