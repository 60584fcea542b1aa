// The family information panel as the hot key opens it (by class name), on
// the detail reply and the pushes of the game server: the detail fields, the
// experience ratio, the battle-power reward cells and their claim with its
// popup, the introduction, and the profile picture kept per family.
#include <algorithm>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Ids_generated.h"
#include "shell/ConfigManager.h"
#include "state/cCharacterData.h"
#include "shell/EventManager.h"
#include "tables/gen/cRewardTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/family/FamilyPowerReward.h"
#include "ui/screens/character/family/FamilyProfile.h"
#include "ui/screens/character/family/UIPanel_Account_Info.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace screentest {
namespace family_account_info {

using namespace VORN;
namespace C2S = NetPacket::C2S;
using Cell = UISlot_FamilyPowerReward;

// The detail and the claim are pairs of request and reply. The introduction has a send id only,
// because the client waits for no answer to it.
constexpr auto kDetail = uint16_t(C2S::eNetSendPID::FamilyDetailInfo);
constexpr auto kDetailReply = uint16_t(C2S::eNetRecvPID::FamilyDetailInfo);
constexpr auto kClaim = uint16_t(C2S::eNetSendPID::FamilyBattlePowerReward);
constexpr auto kClaimReply = uint16_t(C2S::eNetRecvPID::FamilyBattlePowerReward);
constexpr auto kIntroduce = uint16_t(C2S::eNetSendPID::NtfyFamilyIntroduceUpdate);

// The state is a pure function, so it runs without tables or a window. A cell is locked while the
// power is below the requirement, claimed when its step is not above the last claimed step, and
// claimable when it is neither. A power of 10000 against 10000 counts as reached, 9999 does not.
TEST(FamilyRewardCells, StateFollowsThePowerAndTheClaimedStep) {
  const struct {
    // `claimed` is the input, the last claimed step. The expected mark has a trailing underscore
    // because it would otherwise have the same name.
    int64_t power, claimed, require, step;
    bool locked, claimed_, claimable;
  } cases[] = {
      {9999, 0, 10000, 1, true, false, false},  {10000, 0, 10000, 1, false, false, true},
      {10000, 3, 10000, 3, false, true, false}, {10000, 3, 10000, 4, false, false, true},
      {5000, 3, 10000, 2, true, true, false},   // claimed and no longer reached: both marks
  };
  for (const auto& c : cases) {
    const auto s = Cell::RewardCellState(c.power, c.claimed, c.require, c.step);
    EXPECT_EQ(s.locked, c.locked) << c.power << "/" << c.require << " step " << c.step;
    EXPECT_EQ(s.claimed, c.claimed_) << c.power << "/" << c.require << " step " << c.step;
    EXPECT_EQ(s.claimable(), c.claimable) << c.power << "/" << c.require << " step " << c.step;
  }
}

TEST(FamilyExpRatio, WithinTheLevelAndNeverDividingByZero) {
  // Without tables there is no ratio at all.
  EXPECT_FALSE(UIEntry_AccountInfo::ExpRatio(1, 50).has_value());
  // The family's uid leads the key, so two families on one client keep separate pictures.
  EXPECT_EQ(UIEntry_AccountInfo::ProfileKey(77), "77_USER_PROFILE_INDEX");
}

// The order of calls is SignIn, OpenPanel, ReplyDetail: the first opening sends the detail request
// that ReplyDetail answers, and the family fields and the claim state depend on that answer. Cells
// then finds the reward cells of the filled panel.
class FamilyAccountInfo : public ScreenBed {
 protected:
  std::string Pack() const override { return "familyinfo"; }
  void SignIn() {
    net();
    C2S::sNetRecv_CharacterInitT init;
    init.UserUid = 77;
    init.FamilyName = "Hearth";
    dm->SetupRecvPkt_CharacterInit(init);
    C2S::sNetRecv_NtfyFamilyLevelUpT level;
    level.Level = 2;
    // Experience counts from the first level on, not from the start of the current one. Level 1
    // takes 100, so 150 at level 2 shows as 50 of the 200 this level needs.
    level.Exp = 150;
    net().Push(uint16_t(C2S::eNetRecvPID::NtfyFamilyLevelUp), level);
  }
  UIPanel_Account_Info* OpenPanel() {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_Account_Info", Arvelin::UIPanel::StaticType()),
                          std::nullopt);
    Tick(3);
    auto* p = UIManager::GetWindow<UIPanel_Account_Info>();
    EXPECT_TRUE(p && IsOpen<UIPanel_Account_Info>()) << "the boot registers the panel's template";
    return p;
  }
  void ReplyDetail(int64_t claimedStep, std::string introduce) {
    // The request has to be there before it is answered. This works once per test, after the first
    // opening, because reopening the panel sends no second request.
    ASSERT_NE(net().Expect<C2S::sNetSend_FamilyDetailInfoT>(kDetail), nullptr);
    C2S::sNetRecv_FamilyDetailInfoT detail;
    // Holds the last claimed step. Steps up to and including it count as claimed, so 0 means that
    // none is.
    detail.BattlePowerRewardStep = claimedStep;
    detail.Introduce = std::move(introduce);
    net().Reply(kDetailReply, detail);
  }
  // The reward cells on show, by step.
  static std::map<int64_t, Cell*> Cells(UIEntry_AccountInfo& info) {
    // Keyed by step, so tests do not depend on the order of the child objects, and cells without a
    // reward row are skipped. Indexing a step that is not on show inserts a null pointer, which is
    // why tests assert on a cell before using it.
    std::map<int64_t, Cell*> out;
    for (auto* c : info._srPowerReward->gameObject()->GetComponentsInChildren<Cell>())
      if (c->_rewardRecord) out[c->_rewardRecord->REWARD_STEP] = c;
    return out;
  }
};

TEST_F(FamilyAccountInfo, TheFirstOpeningAsksForTheDetailsAndFillsThemFromTheReplyOnly) {
  SignIn();
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AccountInfo& info = *panel->_info;
  EXPECT_EQ(Text(panel->_txtPanelTitle.Get()), "Family");
  EXPECT_EQ(Text(info._txtUid.Get()), "") << "blank until the detail reply";
  EXPECT_EQ(Text(info._txtFamilyName.Get()), "");
  // The score area does not wait for the reply: it is visible with a 0 while the name and the uid
  // are still blank.
  EXPECT_TRUE(Shown(info._baronPanel.Get()));
  EXPECT_EQ(Text(info._baronScore.Get()), "0");

  ReplyDetail(1, "<b>Hi");
  EXPECT_EQ(Text(info._txtUid.Get()), "UID 77");
  EXPECT_EQ(Text(info._txtFamilyName.Get()), "Hearth");
  // Only the "<" is wrapped in noparse. That is enough to stop "<b>" from being read as a tag, and
  // the player sees the text as typed.
  EXPECT_EQ(Text(info._txtFamiliyDesc.Get()), "<noparse><</noparse>b>Hi") << "a typed introduction carries no markup";
  EXPECT_EQ(Text(info._txtFamilyLevel.Get()), "2");
  EXPECT_EQ(Text(info._txtLevelRatio.Get()), "50 / 200");
  // The bar runs from 0 to 100: 50 of 200 is 25.
  EXPECT_FLOAT_EQ(info._sldrExpBar->value(), 25.0f);
  EXPECT_EQ(Text(info._txtGuildName.Get()), "No guild");
  // Without a guild both pictures are hidden, so no empty frame shows next to the text.
  EXPECT_FALSE(Shown(info._guildFrameImg.Get()));
  EXPECT_FALSE(Shown(info._guildMarkImg.Get()));

  // One cell per battle-power row, in table order: claimed, claimable, locked.
  auto cells = Cells(info);
  ASSERT_EQ(cells.size(), 4u) << "the row of another requirement is left out";
  EXPECT_TRUE(Shown(cells[1]->_goReceiptArea.Get()));
  // A claimed cell and a locked one both have their button off. The mark on the cell is what tells
  // them apart.
  EXPECT_FALSE(cells[1]->_btnClick->interactable());
  EXPECT_TRUE(cells[2]->_btnClick->interactable());
  EXPECT_FALSE(Shown(cells[2]->_goLockArea.Get()));
  EXPECT_TRUE(Shown(cells[3]->_goLockArea.Get()));
  EXPECT_FALSE(cells[3]->_btnClick->interactable());
  EXPECT_EQ(Text(cells[3]->_txtStep.Get()), "Step 3");
  EXPECT_EQ(Text(cells[3]->_txtDesc.Get()), "Reach 10000");
  EXPECT_EQ(Text(cells[3]->_txtRewardItemName.Get()), "Gem");

  // Reopened: the fields stay, no second request.
  UIManager::CloseWindow<UIPanel_Account_Info>(false);
  Tick(2);
  // The pointer is fetched again after the reopening, so the checks below look at the window that
  // is now open.
  panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel->_info->_txtUid.Get()), "UID 77");
  net().ExpectNothingMore();

  // A level that needs nothing shows an empty bar.
  C2S::sNetRecv_NtfyFamilyLevelUpT level;
  level.Level = 3;
  // 100 for level 1 and 200 for level 2 make 300, so this family stands exactly at the start of
  // level 3.
  level.Exp = 300;
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyFamilyLevelUp), level);
  // Called directly, so the check covers the filling itself and does not rely on the push
  // refreshing the panel.
  panel->_info->SetUIDetailInfo();
  EXPECT_EQ(Text(panel->_info->_txtLevelRatio.Get()), "0 / 0");
  // The level needs 0 experience, so the share would be 0 divided by 0. The bar must show 0
  // instead.
  EXPECT_FLOAT_EQ(panel->_info->_sldrExpBar->value(), 0.0f);
}

TEST_F(FamilyAccountInfo, AClaimGrantsTheRepliedStepsAndShowsTheirItems) {
  SignIn();
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AccountInfo& info = *panel->_info;
  ReplyDetail(1, "");
  auto cells = Cells(info);
  // A missing step would come out of the map as a null pointer, so this guards the clicks below.
  ASSERT_TRUE(cells[2]);

  // Refused: the button comes back, nothing opens.
  ASSERT_TRUE(Click(cells[2]->_btnClick.Get()));
  // The button is off while the claim is on its way, which keeps a second press from sending
  // another request.
  EXPECT_FALSE(cells[2]->_btnClick->interactable()) << "disabled until the reply";
  ASSERT_NE(net().Expect<C2S::sNetSend_FamilyBattlePowerRewardT>(kClaim), nullptr);
  C2S::sNetRecv_FamilyBattlePowerRewardT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(kClaimReply, refused);
  EXPECT_TRUE(cells[2]->_btnClick->interactable());
  EXPECT_FALSE(IsOpen<UIPopup_FamilyBattlePowerReward>());
  // A refusal must not move the claimed step in the model, or the cell would show as claimed
  // without a reward.
  EXPECT_EQ(dm->FamilyData().battlePowerRewardStep, 1);

  // A success that grants nothing shows nothing.
  ASSERT_TRUE(Click(cells[2]->_btnClick.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_FamilyBattlePowerRewardT>(kClaim), nullptr);
  // A default reply counts as a success with an empty list. The popup has nothing to show, and the
  // button has to come back just as after a refusal.
  net().Reply(kClaimReply, C2S::sNetRecv_FamilyBattlePowerRewardT{});
  EXPECT_FALSE(IsOpen<UIPopup_FamilyBattlePowerReward>());
  EXPECT_TRUE(cells[2]->_btnClick->interactable());

  // Granted steps 3 and 4: the popup lists both, titled with the larger threshold.
  ASSERT_TRUE(Click(cells[2]->_btnClick.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_FamilyBattlePowerRewardT>(kClaim), nullptr);
  C2S::sNetRecv_FamilyBattlePowerRewardT granted;
  // The reply decides what is granted: the click was on step 2, yet steps 3 and 4 come back.
  granted.BattlePowerRewardStepList = {3, 4};
  net().Reply(kClaimReply, granted);
  Tick(3);
  // The last claimed step becomes 4, the highest one granted. Step 2 then counts as claimed too,
  // as it lies below 4.
  EXPECT_EQ(dm->FamilyData().battlePowerRewardStep, 4);
  auto* popup = UIManager::GetWindow<UIPopup_FamilyBattlePowerReward>();
  ASSERT_TRUE(popup && IsOpen<UIPopup_FamilyBattlePowerReward>()) << "opened through the client state's seam";
  EXPECT_EQ(Text(popup->_info->_txtTitle.Get()), "Reach 20000");
  // One entry for each granted step.
  EXPECT_EQ(popup->_info->_scroll->ItemSetupArgList().size(), 2u);
  // The cells are looked up again because the refresh may have put a step into another cell.
  cells = Cells(info);
  EXPECT_TRUE(Shown(cells[4]->_goReceiptArea.Get())) << "the panel refreshed from the detail event";
  // Step 4 needs 20000, which the family's power does not reach, and it has been claimed. The cell
  // therefore carries both marks at once.
  EXPECT_TRUE(Shown(cells[4]->_goLockArea.Get()));
  EXPECT_FALSE(cells[2]->_btnClick->interactable()) << "claimed now";
  ASSERT_TRUE(Click(popup->_info->_btnClose.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_FamilyBattlePowerReward>());

  net().ExpectNothingMore();
}

TEST_F(FamilyAccountInfo, HoldingACurrencyRewardShowsItsTooltipOncePerPressAnItemAtOnce) {
  SignIn();
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  // With 0 as the claimed step, the rewards of steps 1 and 2 are both still open.
  ReplyDetail(0, "");
  auto cells = Cells(*panel->_info);
  ASSERT_TRUE(cells[1] && cells[2]);
  // The press goes through the event system at the centre of the cell's trigger, because a hold
  // needs its down and its up as separate events. A plain click would not leave time between them.
  const auto at = [](Cell* c) { return engine::UITestDriver::ScreenCenter(c->_triggerLock->gameObject()); };

  // Step 2 pays feso: a hold of more than half a second shows its tooltip.
  engine::EventSystem::PointerDown(at(cells[2]));
  // 0.3 seconds is below the half second. The next 0.4 bring the hold to 0.7 and past it.
  Advance(0.3f);
  EXPECT_FALSE(IsOpen<UIPopup_CurrencyTooltip>());
  Advance(0.4f);
  EXPECT_TRUE(IsOpen<UIPopup_CurrencyTooltip>());
  // Closed while still held, it stays closed until the next press.
  UIManager::CloseWindow<UIPopup_CurrencyTooltip>(false);
  // The hold is now 1.2 seconds long and still past the limit. A check of the time alone would
  // open the tooltip again, so the cell must also remember that it has shown it.
  Advance(0.5f);
  EXPECT_FALSE(IsOpen<UIPopup_CurrencyTooltip>());
  engine::EventSystem::PointerUp(at(cells[2]));
  Tick();
  // Letting go sets the held time back to 0, so the next press starts its own count.
  EXPECT_EQ(cells[2]->_iconPushSec, 0.0f);

  // Step 1 pays an item: its tooltip opens on the press.
  engine::EventSystem::PointerDown(at(cells[1]));
  // No time beyond a few frames passes here, so an item's tooltip cannot depend on the length of
  // the hold.
  Tick(3);
  EXPECT_TRUE(IsOpen<UIPopup_ItemTooltip_New>());
  engine::EventSystem::PointerUp(at(cells[1]));
  Tick();
}

TEST_F(FamilyAccountInfo, TheIntroductionIsSentOneWayAndShownAtOnce) {
  SignIn();
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AccountInfo& info = *panel->_info;
  ReplyDetail(0, "");
  // The default text stands in when the fields are filled from an empty introduction in the model.
  EXPECT_EQ(Text(info._txtFamiliyDesc.Get()), "Say hello") << "an empty introduction shows the default";
  // Two texts are sent in turn: one with markup characters, and an empty one, which must be sent
  // as well and not be treated as a cancel.
  for (const char* typed : {"Hello <i>all", ""}) {
    ASSERT_TRUE(Click(info._btnModFamilyDesc.Get()));
    auto* popup = UIManager::GetWindow<UIPopup_FamilyNotice>();
    ASSERT_TRUE(popup && IsOpen<UIPopup_FamilyNotice>());
    popup->_inputNewName->SetText(typed);
    ASSERT_TRUE(Click(popup->_btnOk.Get()));
    EXPECT_FALSE(IsOpen<UIPopup_FamilyNotice>());
    const auto sent = net().Expect<C2S::sNetSend_NtfyFamilyIntroduceUpdateT>(kIntroduce);
    ASSERT_NE(sent, nullptr);
    // An introduction left out of the packet and an empty one compare the same here.
    EXPECT_EQ(sent->Introduce.value_or(""), typed);
  }
  // Directly after the edit the field shows what was typed, so an empty text leaves it blank. The
  // default comes in only when the fields are filled again.
  EXPECT_EQ(Text(info._txtFamiliyDesc.Get()), "");
  // The model holds what was sent: the next opening shows it without a reply.
  ASSERT_TRUE(Click(info._btnModFamilyDesc.Get()));
  auto* popup = UIManager::GetWindow<UIPopup_FamilyNotice>();
  ASSERT_NE(popup, nullptr);
  popup->_inputNewName->SetText("Back soon");
  ASSERT_TRUE(Click(popup->_btnOk.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_NtfyFamilyIntroduceUpdateT>(kIntroduce), nullptr);
  // The model is written when the text is sent, since no reply will bring it.
  EXPECT_EQ(dm->FamilyIntroduce(), "Back soon");
  // Filling the fields again reads from the model, so the new text must still be there without a
  // new detail request.
  info.SetUIDetailInfo();
  EXPECT_EQ(Text(info._txtFamiliyDesc.Get()), "Back soon");

  // Copy, the closed name button and the rename notices.
  ASSERT_TRUE(Click(info._btnCopy.Get()));
  // The clipboard receives the bare number, without the "UID " that the label puts before it.
  EXPECT_EQ(engine::Clipboard::text(), "77");
  ASSERT_TRUE(Click(info._btnModFamilyName.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_DUNGEON_NOT_OPEN_MENU");
  // The notice is matched by uid: 78 is not the signed-in family 77, so its new name must not
  // reach this panel.
  EventManager::inst()->OnChangeFamilyNameEvent(78, "Other", "Renamed");
  EXPECT_EQ(Text(info._txtFamilyName.Get()), "Hearth") << "another family's rename";
  EventManager::inst()->OnChangeFamilyNameEvent(77, "Hearth", "Ember");
  EXPECT_EQ(Text(info._txtFamilyName.Get()), "Ember");
  net().ExpectNothingMore();
}

// The introduction is sent as typed, punctuation and line breaks included,
// within 100 UTF-16 units cut whole at a surrogate pair; markup shows as typed.
TEST_F(FamilyAccountInfo, TheIntroductionIsSentAsTypedWithinItsLength) {
  SignIn();
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AccountInfo& info = *panel->_info;
  ReplyDetail(0, "");
  const std::string pair = "\xF0\x9F\x98\x80";  // two UTF-16 units
  // What is sent and what is shown are listed apart, because a "<" travels as typed and is wrapped
  // only for display. For the cut, 99 letters and the pair make 101 units: keeping 100 would split
  // the pair, so it is dropped whole and 99 remain. 98 letters and the pair make exactly 100 and
  // stay.
  const struct {
    std::string typed;
    std::string sent;
    std::string shown;
  } cases[] = {
      {"Hello! See you at 9.", "Hello! See you at 9.", "Hello! See you at 9."},
      {"one\ntwo (guild-run) @home #1 a/b?", "one\ntwo (guild-run) @home #1 a/b?",
       "one\ntwo (guild-run) @home #1 a/b?"},
      {"\xE3\x85\x8E", "\xE3\x85\x8E", "\xE3\x85\x8E"},  // a lone letter of an unfinished syllable
      {std::string(99, 'a') + pair, std::string(99, 'a'), std::string(99, 'a')},
      {std::string(98, 'b') + pair, std::string(98, 'b') + pair, std::string(98, 'b') + pair},
      {"Hi <b>all", "Hi <b>all", "Hi <noparse><</noparse>b>all"},
  };
  for (const auto& c : cases) {
    // Puts the typed text into the failure message, as the checks below are the same for every
    // case.
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Click(info._btnModFamilyDesc.Get()));
    auto* popup = UIManager::GetWindow<UIPopup_FamilyNotice>();
    ASSERT_TRUE(popup && IsOpen<UIPopup_FamilyNotice>());
    popup->_inputNewName->SetText(c.typed);
    ASSERT_TRUE(Click(popup->_btnOk.Get()));
    EXPECT_FALSE(IsOpen<UIPopup_FamilyNotice>());
    // A text that is too long is shortened without a notice, so the strip stays empty for all of
    // these inputs.
    EXPECT_EQ(Strip(), "");
    const auto sent = net().Expect<C2S::sNetSend_NtfyFamilyIntroduceUpdateT>(kIntroduce);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Introduce.value_or(""), c.sent);
    EXPECT_EQ(Text(info._txtFamiliyDesc.Get()), c.shown);
  }
}

TEST_F(FamilyAccountInfo, TheProfilePictureDefaultsToTheLeaderAndKeepsTheChoicePerFamily) {
  SignIn();
  // The numbers are the hero's uid, the character index and the level. The leader is set by uid,
  // while the picture is kept by character index, so 9001 leads to 101.
  state.Hero(9001, 101, 5).Hero(9002, 102, 3).Apply();
  dm->SetLeaderUid(9001);
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AccountInfo& info = *panel->_info;
  ReplyDetail(0, "");
  ASSERT_TRUE(info._slotUserProfile);
  EXPECT_EQ(info._slotUserProfile->characterIndex(), 101) << "nothing stored: the leader";

  ASSERT_TRUE(Click(info._slotUserProfile->_btnSelect.Get()));
  auto* face = UIManager::GetWindow<UIPopup_ProfileFace>();
  ASSERT_TRUE(face && IsOpen<UIPopup_ProfileFace>());
  // The popup starts from the picture now in use, which makes OK without a new choice keep it.
  EXPECT_EQ(face->_newCharacterIndex(), 101) << "the current picture is selected";
  std::vector<UISlot_ProfileFace*> rows;
  for (auto* c : face->_characterList->gameObject()->GetComponentsInChildren<UISlot_ProfileFace>()) rows.push_back(c);
  ASSERT_EQ(rows.size(), 2u);
  UISlot_ProfileFace* other = nullptr;
  // The other hero is found by its missing selection frame, so the test does not assume an order
  // of the rows.
  for (auto* r : rows)
    if (!Shown(r->_selectFrame.Get())) other = r;
  ASSERT_NE(other, nullptr) << "one row shows the selection";
  // A tap on a row moves the selection inside the popup. The panel's picture and the stored
  // setting are checked after OK.
  ASSERT_TRUE(Click(other->_btnSelect.Get()));
  EXPECT_TRUE(Shown(other->_selectFrame.Get()));
  ASSERT_TRUE(Click(face->_btnOk.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_ProfileFace>());
  EXPECT_EQ(info._slotUserProfile->characterIndex(), 102);
  // The setting is read from the store itself, with 0 as the answer when nothing is there, so a
  // change that was only shown would fail here.
  EXPECT_EQ(ConfigManager::GetLong(ConfigManager::Category::USER, "77_USER_PROFILE_INDEX", 0), 102);
  // A second fill could fall back to the leader, hero 101. It has to find the stored 102 instead.
  info.SetUIDetailInfo();
  EXPECT_EQ(info._slotUserProfile->characterIndex(), 102) << "the stored choice wins over the leader";

  // An index no owned hero has opens with nothing selected; OK stores 0.
  face = Open<UIPopup_ProfileFace>(engine::AnyList{engine::Any(int64_t{999}), engine::Any(UIPopup_ProfileFace::OnChanged{})});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->_newCharacterIndex(), 0);
  net().ExpectNothingMore();
}

// The faces are grouped by hero kind before the level: the level-30 RECRUIT
// hero comes before the level-1 NORMAL one.
TEST_F(FamilyAccountInfo, TheProfileFacesComeByKindThenLevel) {
  SignIn();
  state.Hero(9001, 101, 1).Hero(9002, 102, 30).Apply();
  // The leader is the NORMAL hero, so the picture starts at 101. The 102 at the end can then come
  // only from the row picked below.
  dm->SetLeaderUid(9001);
  auto* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  UIEntry_AccountInfo& info = *panel->_info;
  ReplyDetail(0, "");
  ASSERT_TRUE(Click(info._slotUserProfile->_btnSelect.Get()));
  auto* face = UIManager::GetWindow<UIPopup_ProfileFace>();
  ASSERT_TRUE(face && IsOpen<UIPopup_ProfileFace>());
  std::vector<UISlot_ProfileFace*> rows;
  for (auto* c : face->_characterList->gameObject()->GetComponentsInChildren<UISlot_ProfileFace>()) rows.push_back(c);
  ASSERT_EQ(rows.size(), 2u);
  // The first face the player reads: the top one, the left one of a row.
  const auto at = [](UISlot_ProfileFace* r) { return engine::UITestDriver::ScreenCenter(r->gameObject()); };
  // The rows are put in reading order by their place on the screen, because the order of the child
  // components need not match it. The larger y is the upper row, and within one row the smaller x
  // comes first.
  std::stable_sort(rows.begin(), rows.end(), [&](UISlot_ProfileFace* a, UISlot_ProfileFace* b) {
    return at(a).y != at(b).y ? at(a).y > at(b).y : at(a).x < at(b).x;
  });
  ASSERT_TRUE(Click(rows[0]->_btnSelect.Get()));
  ASSERT_TRUE(Click(face->_btnOk.Get()));
  EXPECT_EQ(info._slotUserProfile->characterIndex(), 102) << "the RECRUIT hero's face comes first";
}

TEST_F(FamilyAccountInfo, RepresentativePlacesSwapEmptyAndAreSentOneWayInPlaceOrder) {
  SignIn();
  state.Hero(9001, 101, 5).Hero(9002, 102, 3).Apply();
  auto args = std::make_shared<UIPopup_Representative::cRepresentativePopupSetupArgs>();
  // One index for four places: the popup has to fill up the rest with 0, which stands for an empty
  // place.
  args->initCharIndices = {101};
  std::vector<UIPopup_Representative::Indices> handed;
  // The callback collects its calls, so the test can tell that changes inside the popup are handed
  // over once and not after every tap.
  args->onRepresentativeChanged = [&](UIPopup_Representative::Indices chosen) { handed.push_back(chosen); };
  auto* popup = Open<UIPopup_Representative>(engine::AnyList{engine::Any(args)});
  ASSERT_TRUE(popup && IsOpen<UIPopup_Representative>());
  using I = UIPopup_Representative::Indices;
  EXPECT_EQ(popup->selectedIndices(), (I{101, 0, 0, 0})) << "a short list fills the rest with empty places";
  ASSERT_TRUE(popup->_slotRepresentativeChars[0] && popup->_slotRepresentativeChars[0]->_icon);
  EXPECT_TRUE(Shown(popup->_slotRepresentativeChars[0]->_icon.Get()));
  EXPECT_FALSE(Shown(popup->_slotRepresentativeChars[1]->_icon.Get()));

  // Chooses a hero in the list. The next tap on a place then uses that choice, and using it clears
  // the choice, so pick is called again before each new placement.
  const auto pick = [&](int64_t index) {
    std::shared_ptr<cCharacterData> hero;
    ASSERT_TRUE(dm->TryGetCharacterData(index, hero));
    ASSERT_TRUE(popup->_characterList->SetSelectedChar(hero));
  };
  pick(102);
  // Place 2 is empty and shows no hero icon, so the tap goes to its register button. A filled
  // place is tapped on its icon.
  ASSERT_TRUE(Click(popup->_slotRepresentativeChars[2]->_btnRegistry.Get()));
  EXPECT_EQ(popup->selectedIndices(), (I{101, 0, 102, 0}));
  EXPECT_EQ(popup->_characterList->SelectedCharIndex(), 0) << "the list's choice is cleared";
  // The hero of place 0 chosen for place 2 (a tap on the hero in it): the two swap.
  pick(101);
  ASSERT_TRUE(Click(popup->_slotRepresentativeChars[2]->_icon.Get()));
  // Hero 101 leaves place 0 for place 2, and 102, which stood there, takes place 0. The swap keeps
  // a hero from standing in two places.
  EXPECT_EQ(popup->selectedIndices(), (I{102, 0, 101, 0}));
  // Nothing chosen: only the tapped place empties.
  ASSERT_TRUE(Click(popup->_slotRepresentativeChars[0]->_icon.Get()));
  // The emptied place keeps its 0 and the hero in place 2 does not move up.
  EXPECT_EQ(popup->selectedIndices(), (I{0, 0, 101, 0}));
  EXPECT_FALSE(Shown(popup->_slotRepresentativeChars[0]->_icon.Get()));

  ASSERT_TRUE(Click(popup->_btnOk.Get()));
  const auto sent = net().Expect<C2S::sNetSend_NtfyPepresentativeCharUpdateT>(
      uint16_t(C2S::eNetSendPID::NtfyPepresentativeCharUpdate));
  ASSERT_NE(sent, nullptr);
  // The zeros are sent too: the position in the list is the place, so leaving them out would put
  // 101 in the first place.
  EXPECT_EQ(sent->CharIdxList.ToVector(), (std::vector<int64_t>{0, 0, 101, 0}));
  // One call after three changes and one OK.
  ASSERT_EQ(handed.size(), 1u);
  // The popup closes without a reply, because the choice is sent one way.
  EXPECT_FALSE(IsOpen<UIPopup_Representative>());
  net().ExpectNothingMore();
}

}  // namespace family_account_info
}  // namespace screentest
