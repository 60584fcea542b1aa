// The party window, its settings entry and the invitation cards on the
// screen bed: the party through the game server's pushes, every request
// taken from the scripted server as it went out.
#include "tests/ui/screens/support/ScreenBed.h"
#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Party_records.h"
#include "shell/CooltimeManager.h"
#include "shell/UISettings.h"
#include "state/cOptionData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/screens/party/PartyRules.h"
#include "ui/screens/party/PartyWindows.h"
#include "ui/screens/party/UIPopup_PartyList.h"
#include "ui/screens/options/OptionWindows.h"

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;
using Entry = UIPopup_PartyMain::ePartyEntryType;

constexpr uint64_t kMe = 1234;  // the bed's family
// Differs from kMe so that LeaderUid can name either side, which is how JoinParty makes the player
// a leader or a plain member.
constexpr uint64_t kOther = 5001;
// Also written out as text in the expected strings below ("PARTY_ID_77" and the _partyId of the
// world chat line), so a new value here has to be carried over there.
constexpr uint64_t kPartyId = 77;

// Builds one member record for a party push. The map goes into TerrainIdx, which the member's card
// shows as its area, and each entry of heroes becomes one character record, so an empty list gives
// a member without characters.
std::shared_ptr<NetPacket::sNetPartyMemberInfoT> Member(uint64_t uid, std::string name, bool leader, int64_t map,
                                                         std::vector<int64_t> heroes = {}) {
  auto m = std::make_shared<NetPacket::sNetPartyMemberInfoT>();
  m->UserUid = uid;
  m->FamilyName = std::move(name);
  // Read back as "LV.30" on the card in the leader's test.
  m->FamilyLevel = 30;
  m->BattlePower = 12345;
  m->TerrainIdx = map;
  m->IsLeader = leader;
  // The number of records decides how many hero slots a card fills: with {201, 202} slots 0 and 1
  // are shown and slot 2 is hidden.
  for (int64_t h : heroes) {
    auto c = std::make_shared<NetPacket::sNetPartyCharacterInfoT>();
    c->CharIdx = h;
    m->CharacterInfo.push_back(c);
  }
  return m;
}

class screens_party : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "party"; }

  // The party as the game server announces it: the player leads it or not.
  void JoinParty(bool leading, eNetPartyInviteType invite = eNetPartyInviteType::EVERYONE, uint64_t partyId = kPartyId) {
    C2S::sNetRecv_NtfyPartyCreateT push;
    push.Result = eNetResultType::SUCCESS;
    push.PartyInfo = std::make_shared<NetPacket::sNetPartyInfoT>();
    push.PartyInfo->PartyId = partyId;
    // LeaderUid and the IsLeader flags of both members come from the same argument, so the party
    // names exactly one leader and the two places agree.
    push.PartyInfo->LeaderUid = leading ? kMe : kOther;
    push.PartyInfo->MaxMemberCount = 4;
    push.PartyInfo->Option = std::make_shared<NetPacket::sNetPartyOptionT>();
    push.PartyInfo->Option->Type = eNetPartyType::NORMAL;
    push.PartyInfo->Option->InviteType = invite;
    // The settings test expects this text in the promotion field when the entry opens.
    push.PartyInfo->Option->NoticeText = "come along";
    // The player goes in first: the leader's test takes card 0 as the player's and card 1 as the
    // other's. Map 10 matches the EnterField(10) of the tests that join a party.
    push.PartyInfo->MemberInfos.push_back(Member(kMe, "Me", leading, 10, {101}));
    // The tags in the name show whether a label treats player text as markup. Map 30 is a limited
    // zone, so this member is greyed for a player on map 10 and cannot be moved to when leading.
    push.PartyInfo->MemberInfos.push_back(Member(kOther, "<b>Other</b>", !leading, 30, {201, 202}));
    net().Push(uint16_t(Recv::NtfyPartyCreate), push);
    // The push reaches the model only while the network is pumped, so the helper waits for the
    // party before a window is opened on it. A failed ASSERT leaves this helper alone; the calling
    // test runs on.
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->PartyData().HasParty(); }));
  }
  // The entry travels as the window's single open argument and picks the page shown first. The
  // result can be null, which is why several callers assert on it before they reach into the
  // window.
  UIPopup_PartyMain* OpenParty(Entry entry = Entry::PARTY_INFO) {
    return Open<UIPopup_PartyMain>(engine::AnyList{engine::Any(entry)});
  }
  static std::string Label(const engine::Ref<engine::Text>& t) { return Text(t.Get()); }
  // Collects the raw JSON argument text of each ChatWorld call the scripted hub has received, in
  // order of arrival. The text is not parsed, so an expected line has to carry the JSON escapes as
  // well.
  std::vector<std::string> WorldLines() {
    std::vector<std::string> out;
    for (const auto& inv : hub().Invocations())
      if (inv.target == "ChatWorld") out.push_back(inv.argumentsJson);
    return out;
  }
};

// ---- Rules ------------------------------------------------------------------------

class screens_party_rules : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "party"; }
  // An index without a row is passed on as it comes back from the table; the row for map 999 in
  // the button test depends on the rules accepting that.
  static party::MapRecord Map(int64_t index) {
    return detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(index));
  }
};

TEST_F(screens_party_rules, ButtonsByRoleAndMap) {
  // One case per row: role, invite setting, the player's map and the leader's map go in; the three
  // visibility flags and the text key of the summon button are expected out.
  struct Row {
    bool leader;
    eNetPartyInviteType invite;
    int64_t cur, leaderMap;
    bool promotion, inviteShown, summon;
    std::string summonKey;
  };
  // For a leader the summon button follows the player's own map, and invite is shown even under
  // LEADER. For a member, promotion is off, invite needs EVERYONE, and summon follows the leader's
  // map: in the last row the player's map 10 would do, but the leader stands on 30, so the button
  // is hidden. The text key depends on the role alone.
  const Row rows[] = {
      {true, eNetPartyInviteType::LEADER, 10, 10, true, true, true, "UI_PARTY_RECALL_PARTY_MEMBER"},
      {true, eNetPartyInviteType::EVERYONE, 20, 10, true, true, false, "UI_PARTY_RECALL_PARTY_MEMBER"},   // no parties here
      {true, eNetPartyInviteType::EVERYONE, 30, 10, true, true, false, "UI_PARTY_RECALL_PARTY_MEMBER"},   // limited zone
      {true, eNetPartyInviteType::EVERYONE, 40, 10, true, true, true, "UI_PARTY_RECALL_PARTY_MEMBER"},    // limited, dungeon parties
      {true, eNetPartyInviteType::EVERYONE, 999, 10, true, true, true, "UI_PARTY_RECALL_PARTY_MEMBER"},   // not in the table
      {false, eNetPartyInviteType::EVERYONE, 10, 10, false, true, true, "UI_PARTY_LEADER_MOVE_BUTTON"},
      {false, eNetPartyInviteType::LEADER, 10, 10, false, false, true, "UI_PARTY_LEADER_MOVE_BUTTON"},
      {false, eNetPartyInviteType::EVERYONE, 10, 30, false, true, false, "UI_PARTY_LEADER_MOVE_BUTTON"},  // leader unreachable
  };
  for (const Row& r : rows) {
    // The player's map comes before the leader's. Swapping them would turn the result of the rows
    // where the two differ, such as 20 and 10.
    const auto s = party::ButtonsFor(r.leader, r.invite, Map(r.cur), Map(r.leaderMap));
    SCOPED_TRACE(std::to_string(r.cur) + (r.leader ? " leader" : " member"));
    EXPECT_EQ(s.promotion, r.promotion);
    EXPECT_EQ(s.invite, r.inviteShown);
    EXPECT_EQ(s.summon, r.summon);
    EXPECT_EQ(std::string(s.summonKey), r.summonKey);
  }
}

TEST_F(screens_party_rules, AdvantagesAndCardSeconds) {
  // The percent is the distance from 1 times 100, rounded with halves to even: 1.125 gives 12.5
  // and so 12, 1.375 gives 37.5 and so 38. Both factors are exact in binary, so they are true
  // halves. Below 1 the penalty key is used, and exactly 1 is a bonus of 0. NAN and 3e38, whose
  // percentage lies outside the int32_t range, fall back to a bonus of 0.
  const struct {
    float factor;
    std::string key;
    int32_t percent;
  } advantages[] = {{1.05f, "UI_PARTY_BONUS_EXP", 5},  {0.9f, "UI_PARTY_PENATLY_EXP", 10}, {1.0f, "UI_PARTY_BONUS_EXP", 0},
                    {1.125f, "UI_PARTY_BONUS_EXP", 12}, {1.375f, "UI_PARTY_BONUS_EXP", 38},   {NAN, "UI_PARTY_BONUS_EXP", 0},
                    {3e38f, "UI_PARTY_BONUS_EXP", 0}};
  for (const auto& a : advantages) {
    const auto got = party::ExpAdvantage(a.factor);
    // Wrapped in std::string so that the characters are compared. The factor is printed on failure
    // because the loop has no other sign of which row it is at.
    EXPECT_EQ(std::string(got.key), a.key) << a.factor;
    EXPECT_EQ(got.percent, a.percent) << a.factor;
  }
  EXPECT_EQ(std::string(party::VisAdvantage(0.5f).key), "UI_PARTY_PENATLY_VIS");
  // 10 at the start, halves to even on the way, 0 from 9.5.
  const std::pair<float, int32_t> seconds[] = {{0.0f, 10}, {0.5f, 10}, {1.5f, 8}, {5.0f, 5}, {9.4f, 1}, {9.5f, 0}, {10.0f, 0}};
  // The argument is the time already passed. 0.5 leaves 9.5, which rounds to 10; 1.5 leaves 8.5,
  // which rounds to 8; 9.4 leaves 0.6 and still shows 1; 9.5 leaves 0.5, which rounds to 0.
  for (auto [x, s] : seconds) EXPECT_EQ(party::CardSecondsLeft(x), s) << x;
  // The largest 64-bit id has to come out digit for digit as an unsigned number: a signed
  // conversion would print -1, and a trip through double would change the last digits.
  EXPECT_EQ(party::PromotionMessage("hi", 18446744073709551615ull), R"(hi#{"_partyId":18446744073709551615})");
}

// ---- The party window -------------------------------------------------------------

TEST_F(screens_party, TheLeaderSeesMembersAdvantagesAndTheirActions) {
  // The player's map is set before the party arrives, because the summon button and the greying of
  // members both depend on it.
  EnterField(10);
  JoinParty(true);
  UIPopup_PartyMain* w = OpenParty();
  ASSERT_NE(w, nullptr);
  UIEntry_PartyInfo* info = w->_partyInfo.Get();
  ASSERT_TRUE(Shown(info));
  EXPECT_FALSE(Shown(w->_partySetting.Get()));
  // The entry owns a fixed set of cards and hides those without a member, so cards 0 and 1 are
  // shown for this party of two and card 2 exists but is hidden.
  ASSERT_EQ(info->_userSlots.size(), UIEntry_PartyInfo::kMemberCards);
  EXPECT_TRUE(Shown(info->_userSlots[0].Get()));
  EXPECT_TRUE(Shown(info->_userSlots[1].Get()));
  EXPECT_FALSE(Shown(info->_userSlots[2].Get()));
  UISlot_PartyInfo_UserSlot* mine = info->_userSlots[0].Get();
  UISlot_PartyInfo_UserSlot* other = info->_userSlots[1].Get();
  // Even a leader can neither select nor expel himself; the same buttons on the other member's
  // card are live.
  EXPECT_FALSE(mine->_btnSelect->interactable());
  EXPECT_FALSE(Shown(mine->_btnKick.Get()));
  EXPECT_TRUE(other->_btnSelect->interactable());
  EXPECT_TRUE(Shown(other->_btnKick.Get()));
  EXPECT_TRUE(Shown(other->_btnPartyLeaderDelegation.Get()));
  // Tapping a card selects it.
  ASSERT_TRUE(Click(other->_btnSelect.Get()));
  EXPECT_EQ(info->SelectedSlot(), other);
  // Player text is never markup; the member on another map is greyed.
  EXPECT_EQ(Label(other->_txtFamilyName), "<b>Other</b>");
  // With rich text off the tags stay visible as plain characters; with it on, a player could style
  // text on other players' screens through the name.
  EXPECT_FALSE(other->_txtFamilyName->supportRichText());
  EXPECT_EQ(Label(other->_txtFamilyLv), "LV.30");
  EXPECT_EQ(Label(other->_txtArea), "MAP_30");
  EXPECT_TRUE(Shown(other->_charSlots[1].Get()));
  EXPECT_FALSE(Shown(other->_charSlots[2].Get()));
  // The other member's TerrainIdx is 30 while the player is on 10, so the faces take the disabled
  // colour; the player's own face keeps the enabled one.
  EXPECT_EQ(other->_imgCharFaces[0]->color(), UISettings::COLOR_UI_DISABLE());
  EXPECT_EQ(mine->_imgCharFaces[0]->color(), UISettings::COLOR_UI_ENABLE());
  // Two members: no advantage of their own in the model.
  EXPECT_EQ(Label(info->_txtAdvantage).find("EXP"), 0u);
  EXPECT_TRUE(Shown(info->_btnPromotion.Get()));
  EXPECT_TRUE(Shown(info->_btnInvite.Get()));
  EXPECT_EQ(Label(info->_txtSummon), "UI_PARTY_RECALL_PARTY_MEMBER");

  // An advantage push redraws the text.
  EventManager::inst()->OnPartyAdvantage(1.05f, 0.9f);
  // The event's first value is experience and its second is VIS: 1.05 becomes +5% and 0.9 becomes
  // -10%. No tick lies between the event and this check, so the text has to be redrawn inside the
  // event call.
  EXPECT_EQ(Label(info->_txtAdvantage), "EXP +5%, VIS -10%");

  // The invite panel sends a name as typed, and nothing for an empty one.
  ASSERT_TRUE(Click(info->_btnInvite.Get()));
  EXPECT_TRUE(Shown(info->_searchPanel.Get()));
  // Pressed with the field still empty. A request sent by this press would turn up in the Expect
  // below or in the ExpectNothingMore at the end of these steps. The panel has to stay open for
  // the second press.
  ASSERT_TRUE(Click(info->_btnSendInvite.Get()));
  info->_infSearchFamilyName->SetText("Friend One");
  ASSERT_TRUE(Click(info->_btnSendInvite.Get()));
  EXPECT_EQ(net().Expect<C2S::sNetSend_NtfyPartyInviteT>(uint16_t(Send::NtfyPartyInvite))->InvitedfamilyName,
            "Friend One");
  EXPECT_FALSE(Shown(info->_searchPanel.Get()));

  // Expelling asks first; only OK sends it.
  ASSERT_TRUE(Click(other->_btnKick.Get()));
  ASSERT_NE(Dialog(), nullptr);
  // The name goes into the question exactly as the party push delivered it, tags included.
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "Expel <b>Other</b>?");
  // Button 2 is the dialog's OK; the leave test uses button 0 to back out.
  ASSERT_TRUE(PressDialog(2));
  EXPECT_EQ(net().Expect<C2S::sNetSend_PartyDeportT>(uint16_t(Send::PartyDeport))->UserUid, kOther);
  // The summon of a leader is the one-way call.
  ASSERT_TRUE(Click(info->_btnSummon.Get()));
  net().Expect<C2S::sNetSend_NtfyPartySummonMemberT>(uint16_t(Send::NtfyPartySummonMember));
  // The invite, the expulsion and the summon have each been taken by now, so whatever is left
  // would be a request nobody asked for.
  net().ExpectNothingMore();

  // Another member leaving redraws the cards.
  C2S::sNetRecv_NtfyPartyMemberLeaveT left;
  left.RemoveUserUid = kOther;
  net().Push(uint16_t(Recv::NtfyPartyMemberLeave), left);
  // The card disappears only after the push has been pumped through the model to the window, hence
  // the wait instead of a direct check.
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return !Shown(info->_userSlots[1].Get()); }));
}

// The chosen card stays chosen while the finger comes back to its select
// button, and any other press in the entry drops the choice.
TEST_F(screens_party, APressOffTheCardsSelectButtonsDropsTheChosenCard) {
  EnterField(10);
  JoinParty(true);
  UIPopup_PartyMain* w = OpenParty();
  ASSERT_NE(w, nullptr);
  UIEntry_PartyInfo* info = w->_partyInfo.Get();
  UISlot_PartyInfo_UserSlot* other = info->_userSlots[1].Get();
  ASSERT_TRUE(Click(other->_btnSelect.Get()));
  ASSERT_EQ(info->SelectedSlot(), other);
  // A second press on the same button must not work as a toggle that clears the choice.
  ASSERT_TRUE(Click(other->_btnSelect.Get()));
  EXPECT_EQ(info->SelectedSlot(), other) << "the select button again";
  ASSERT_TRUE(Click(other->_txtFamilyName.Get()));
  EXPECT_EQ(info->SelectedSlot(), nullptr) << "a press on the card's name";
  // The card is chosen again first, so that the empty selection further down can only come from
  // the press on the advantage line.
  ASSERT_TRUE(Click(other->_btnSelect.Get()));
  ASSERT_TRUE(Click(info->_txtAdvantage.Get()));
  EXPECT_EQ(info->SelectedSlot(), nullptr) << "a press on the entry's advantage line";
}

TEST_F(screens_party, AMemberSeesNoLeaderControlsAndLeavingClosesTheWindow) {
  EnterField(10);
  // LEADER as the invite setting is what hides the invite button here; under EVERYONE a member
  // would see it.
  JoinParty(false, eNetPartyInviteType::LEADER);
  UIPopup_PartyMain* w = OpenParty();
  ASSERT_NE(w, nullptr);
  UIEntry_PartyInfo* info = w->_partyInfo.Get();
  EXPECT_FALSE(Shown(info->_btnPromotion.Get()));
  EXPECT_FALSE(Shown(info->_btnInvite.Get()));
  // The leader stands in a limited zone the member cannot move to.
  EXPECT_FALSE(Shown(info->_btnSummon.Get()));
  // The text follows the role even while the button itself is hidden.
  EXPECT_EQ(Label(info->_txtSummon), "UI_PARTY_LEADER_MOVE_BUTTON");
  // Both cards are checked, because a member may act on neither his own nor the leader's.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(info->_userSlots[i]->_btnSelect->interactable());
    EXPECT_FALSE(Shown(info->_userSlots[i]->_btnKick.Get()));
  }
  ASSERT_TRUE(Click(info->_btnLeave.Get()));
  ASSERT_NE(Dialog(), nullptr);
  // Backing out of the question keeps the window open and sends nothing, so the second press on
  // leave starts from the same state.
  ASSERT_TRUE(PressDialog(0));
  EXPECT_TRUE(IsOpen<UIPopup_PartyMain>());
  net().ExpectNothingMore();
  ASSERT_TRUE(Click(info->_btnLeave.Get()));
  ASSERT_TRUE(PressDialog(2));
  net().Expect<C2S::sNetSend_PartyLeaveT>(uint16_t(Send::PartyLeave));
  // The window closes together with the request: the script gives no answer to it, so the close
  // cannot be waiting for one.
  EXPECT_FALSE(IsOpen<UIPopup_PartyMain>());
}

TEST_F(screens_party, PromotionGoesToWorldChatAndCoolsDownPerParty) {
  EnterField(10);
  // Brings up the scripted chat hub before the advert is pressed. Without a connected hub the
  // press ends in the error path that the next test covers.
  hub();
  JoinParty(true);
  UIPopup_PartyMain* w = OpenParty();
  UIEntry_PartyInfo* info = w->_partyInfo.Get();
  // The last word is one the filter masks, so the line that reaches the hub shows whether the text
  // was censored on the way out.
  dm->PartyData().SetPromotionText("oh darn");
  ASSERT_TRUE(Click(info->_btnPromotion.Get()));
  // No second advert while the first is on its way.
  EXPECT_FALSE(info->_btnPromotion->interactable());
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return !WorldLines().empty(); }));
  // "oh darn" is masked to "oh ****", the party id is appended as #{"_partyId":77}, and the whole
  // line then becomes one string in a JSON argument array, which is where the backslashes come
  // from. Comparing the full list also proves that one press gave one line.
  EXPECT_EQ(WorldLines(), std::vector<std::string>{R"(["oh ****#{\"_partyId\":77}"])"});
  // The cool time starts once the hub took the line.
  ASSERT_TRUE(screentest::GameScript::PumpUntil(
      [&] { return CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, std::string("PARTY_ID_77")); }));
  Tick();
  // Taken just after the cool time was seen to run, so it lies slightly behind the real start. The
  // checks below keep enough distance from the whole seconds to allow for that.
  const float t0 = Realtime();
  EXPECT_FALSE(info->_btnPromotion->interactable());
  EXPECT_FALSE(Shown(info->_promotion.Get()));
  Advance(0.3f);
  // With 0.3 seconds gone, about 29.7 of 30 are left, and the label drops the fraction.
  EXPECT_EQ(Label(info->_txtPromotionCool), "29s");
  // Reopening resumes the same cool time.
  UIManager::CloseWindow<UIPopup_PartyMain>(false);
  Tick();
  OpenParty();
  EXPECT_FALSE(info->_btnPromotion->interactable());
  while (Realtime() < t0 + 29.5f) Advance(0.25f);
  // Less than a second is left, so the label already reads 0 while the cool time still runs. info
  // was fetched before the window was closed, so these checks rely on the reopened window being
  // the same object.
  EXPECT_EQ(Label(info->_txtPromotionCool), "0s");
  Advance(1.0f);
  EXPECT_TRUE(info->_btnPromotion->interactable());
  EXPECT_TRUE(Shown(info->_promotion.Get()));
  EXPECT_FALSE(Shown(info->_txtPromotionCool.Get()));
  // A cool time that has run out no longer counts as present, so the next advert finds its key
  // free.
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, std::string("PARTY_ID_77")));
  // Another party's id has a cool time of its own.
  CooltimeManager::StartCooltime(eCooltimeType::PARTY_PROMOTION, std::string("PARTY_ID_78"), 30.0f);
  // The cool time above was started behind the window's back, so the buttons are worked out again
  // by hand. The key for party 78 must not block party 77.
  info->RefreshButtonUI();
  EXPECT_TRUE(info->_btnPromotion->interactable());
}

TEST_F(screens_party, APromotionThatNeverWentOutStartsNoCoolTime) {
  EnterField(10);
  JoinParty(true);  // the chat hub is never connected
  UIPopup_PartyMain* w = OpenParty();
  UIEntry_PartyInfo* info = w->_partyInfo.Get();
  ASSERT_TRUE(Click(info->_btnPromotion.Get()));
  // The press switches the button off while the line is on its way; waiting for it to come back on
  // is waiting for the failed send to be reported.
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return info->_btnPromotion->interactable(); }));
  EXPECT_EQ(Strip(), "ERRMSG_TRY_AGAIN");
  EXPECT_FALSE(CooltimeManager::HasCooltime(eCooltimeType::PARTY_PROMOTION, std::string("PARTY_ID_77")));
  // The promotion label is hidden while a cool time runs, so seeing it here confirms that none was
  // started.
  EXPECT_TRUE(Shown(info->_promotion.Get()));
}

// ---- Settings ---------------------------------------------------------------------

TEST_F(screens_party, SettingsSendOnlyWhatChangedAndOnlyForTheLeader) {
  EnterField(10);
  JoinParty(true);
  UIPopup_PartyMain* w = OpenParty(Entry::PARTY_SETTING);
  UIEntry_PartySetting* s = w->_partySetting.Get();
  ASSERT_TRUE(Shown(s));
  // The entry gets two frames to fill its fields before they are read.
  Tick(2);
  EXPECT_EQ(s->_infPromotionMsg->text(), "come along");
  // The first showing's level toggle binding counts as a level change.
  ASSERT_TRUE(Click(s->_btnConfirm.Get()));
  auto first = net().Expect<C2S::sNetSend_NtfyPartyChangeSettingT>(uint16_t(Send::NtfyPartyChangeSetting));
  // Compared for equality, so the request has to name LEVEL and nothing else; the untouched text
  // and join type must not be reported as changed.
  EXPECT_EQ(static_cast<int>(first->PartyChangeType), int(eNetPartyChangeType::LEVEL));
  EXPECT_TRUE(Shown(w->_partyInfo.Get()));
  EXPECT_FALSE(Shown(s));

  // Nothing changed: hidden, nothing sent.
  w->ShowEntry(Entry::PARTY_SETTING);
  // The first confirm has used up the level change, so this second one finds no difference from
  // the party as it stands.
  ASSERT_TRUE(Click(s->_btnConfirm.Get()));
  EXPECT_FALSE(Shown(s));
  net().ExpectNothingMore();

  // Only the text: TEXT, censored and kept in the model; the other fields as they stand.
  w->ShowEntry(Entry::PARTY_SETTING);
  s->_infPromotionMsg->SetText("darn fine");
  // The tap switches the join type to approval, which adds a second kind of change to the new
  // text.
  ASSERT_TRUE(Click(s->_tglApprovalJoin.Get()));
  ASSERT_TRUE(Click(s->_btnConfirm.Get()));
  auto text = net().Expect<C2S::sNetSend_NtfyPartyChangeSettingT>(uint16_t(Send::NtfyPartyChangeSetting));
  // The change type is a set of bits, one per changed setting. Equality with TEXT and JOIN_TYPE
  // together also proves that LEVEL is not reported a second time.
  EXPECT_EQ(static_cast<int>(text->PartyChangeType), int(eNetPartyChangeType::TEXT) | int(eNetPartyChangeType::JOIN_TYPE));
  EXPECT_EQ(text->NoticeText, "**** fine");
  EXPECT_EQ(text->JoinType, eNetPartyJoinType::APPROVE);
  // The level range is sent in full although its bit is not set: the request carries the current
  // values next to the changed ones.
  EXPECT_EQ(text->LevelMin, 1);
  EXPECT_EQ(text->LevelMax, 60);
  // The masked text is in the model without any reply from the scripted server, so it is stored
  // when the request is made.
  EXPECT_EQ(dm->PartyData().PromotionText(), "**** fine");

  // A member is refused locally.
  C2S::sNetRecv_NtfyPartyChangeLeaderT lead;
  lead.LeaderUserUid = kOther;
  net().Push(uint16_t(Recv::NtfyPartyChangeLeader), lead);
  // Leadership has to be gone from the model before the confirm, or the request would go out as
  // the leader's.
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return !dm->PartyData().IsLeader(); }));
  w->ShowEntry(Entry::PARTY_SETTING);
  s->_infPromotionMsg->SetText("mine now");
  ASSERT_TRUE(Click(s->_btnConfirm.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_NOT_PARTY_LEADER");
  // A refused confirm keeps the settings on screen, unlike an accepted one, which goes back to the
  // party page.
  EXPECT_TRUE(Shown(s));
  net().ExpectNothingMore();
}

TEST_F(screens_party, WithoutAPartyTheSettingsCreateOneWithTheFullRange) {
  EnterField(10);
  // No JoinParty runs in this test, so the scripted server is brought up here, before the window
  // can send to it.
  net();
  UIPopup_PartyMain* w = OpenParty(Entry::PARTY_SETTING);
  UIEntry_PartySetting* s = w->_partySetting.Get();
  Tick(2);
  EXPECT_EQ(Text(s->_txtConfirmBtn.Get()), "UI_SETTING_BUTTON");
  // Without a party there is no notice to show, so a greeting made from the player's own family
  // name is offered.
  EXPECT_EQ(s->_infPromotionMsg->text(), "Join " + dm->FamilyName() + "!");
  ASSERT_TRUE(Click(s->_tglLevelLimitApply.Get()));
  // Guards the case itself: the range checks below are only about the switched-off limit if the
  // tap really turned it off.
  ASSERT_FALSE(s->_tglLevelLimitApply->isOn());
  ASSERT_TRUE(Click(s->_btnConfirm.Get()));
  auto create = net().Expect<C2S::sNetSend_PartyCreateT>(uint16_t(Send::PartyCreate));
  EXPECT_EQ(create->PartyType, eNetPartyType::NORMAL);
  // The new party is placed on the map the player stands on, as set by EnterField.
  EXPECT_EQ(create->TerrainIdx, 10);
  EXPECT_EQ(create->LevelMin, 1);
  EXPECT_EQ(create->LevelMax, 60);
  // The button stays off while the creation is unanswered, which prevents a second party request.
  EXPECT_FALSE(s->_btnConfirm->interactable());
}

TEST_F(screens_party, TheLeaderExpulsionCountsTheLastTenSecondsAndClosesWithTheModel) {
  EnterField(10);
  JoinParty(true);
  // Twelve seconds of expulsion time: the window opens after two.
  const auto shown = [] {
    // The window need not exist before its first opening, so the null check comes first; after
    // that both the active object and the window's own show state have to agree.
    auto* w = UIManager::GetWindow<UISystem_LeaderExpulsion>();
    return w && w->gameObject()->activeInHierarchy() && w->IsShow();
  };
  dm->PartyData().SetLeaderExpulsion(true);
  Advance(1.5f);
  EXPECT_FALSE(shown());
  Advance(1.0f);
  // 2.5 seconds after the start, past the two seconds of waiting; at 1.5 it was still closed.
  ASSERT_TRUE(shown());
  auto* w = UIManager::GetWindow<UISystem_LeaderExpulsion>();
  // About 9.5 of the twelve seconds are left and the text reads 10; five seconds later about 4.5
  // are left and it reads 5.
  EXPECT_EQ(Text(w->_txtInfo.Get()), "Leader out in 10");
  Advance(5.0f);
  EXPECT_EQ(Text(w->_txtInfo.Get()), "Leader out in 5");
  EXPECT_FLOAT_EQ(w->_canvasGroup->alpha(), 1.0f);
  // Run out: invisible, still open until the model closes it.
  Advance(5.5f);
  // 13 seconds have passed, one more than the expulsion time, and the count stops at 0 instead of
  // going below it.
  EXPECT_EQ(Text(w->_txtInfo.Get()), "Leader out in 0");
  EXPECT_FLOAT_EQ(w->_canvasGroup->alpha(), 0.0f);
  EXPECT_TRUE(shown());
  dm->PartyData().SetLeaderExpulsion(false);
  Tick(2);
  EXPECT_FALSE(shown());
}

// ---- Invitation cards -------------------------------------------------------------

class screens_party_invite : public screens_party {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since the option data is reached through dm straight
    // afterwards.
    screens_party::SetUp();
    // The player takes invitations from anyone (the game options' own bit).
    dm->OptionData().SetConfigDataCategory(eOptionCategory::GAMESETTING, 0x40000);
  }
  void Invite(uint64_t partyId, const std::string& name) {
    C2S::sNetRecv_NtfyPartyInviteT push;
    push.PartyId = partyId;
    push.InviteFamilyName = name;
    push.InviteFamilyLevel = 12;
    net().Push(uint16_t(Recv::NtfyPartyInvite), push);
  }
  // A request from another player to join the player's party. It shares the queue with the
  // invitations but is answered by its own message with a yes or no, not by an invite answer.
  void AskToJoin(uint64_t userUid, const std::string& name) {
    C2S::sNetRecv_NtfyPartyJoinReqT push;
    push.PartyId = kPartyId;
    push.UserUid = userUid;
    push.FamilyLevel = 20;
    push.FamilyName = name;
    net().Push(uint16_t(Recv::NtfyPartyJoinReq), push);
  }
  // Null once the window is gone, which the tests use as the sign that no card is left.
  static UISystem_NtfyPartyInvite* Cards() { return UIManager::GetWindow<UISystem_NtfyPartyInvite>(); }
  // The number counts the cards behind the one on screen: three pushes give 2. The window is
  // tested for null first because it does not exist until a push has been handled. False means the
  // wait ran out.
  bool WaitCards(size_t waiting) {
    return screentest::GameScript::PumpUntil([&] { return Cards() && Cards()->IsRunning() && Cards()->Waiting() == waiting; });
  }
  void ExpectAnswer(eNetPartyInviteAnswerType answer, uint64_t partyId) {
    auto a = net().Expect<C2S::sNetSend_PartyInviteAnswerT>(uint16_t(Send::PartyInviteAnswer));
    // Keeps a missing request from being dereferenced. It ends this helper only, so the calling
    // test goes on with its next step.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Answer, answer);
    EXPECT_EQ(a->PartyId, partyId);
  }
};

TEST_F(screens_party_invite, CardsQueueAndAnswerRefuseTimeOutAndAccept) {
  EnterField(10);
  Invite(1, "First");
  Invite(2, "<i>Second</i>");
  AskToJoin(9001, "Asker");
  ASSERT_TRUE(WaitCards(2));
  UISystem_NtfyPartyInvite* w = Cards();
  EXPECT_EQ(Text(w->_txtInfo.Get()), "LV.12 First invites you (10)");
  // Refusing shows the next card at once with its full time.
  ASSERT_TRUE(Click(w->_btnCancel.Get()));
  ExpectAnswer(eNetPartyInviteAnswerType::REFUSE, 1);
  Tick();
  // The next card starts again at 10 and does not take over the time left on the refused one.
  EXPECT_EQ(Text(w->_txtInfo.Get()), "LV.12 <i>Second</i> invites you (10)");
  EXPECT_FALSE(w->_txtInfo->supportRichText());
  Advance(5.0f);
  EXPECT_EQ(Text(w->_txtInfo.Get()), "LV.12 <i>Second</i> invites you (5)");
  // The slider holds the remaining seconds; the tolerance allows for time passing in whole frames.
  EXPECT_NEAR(w->_sldProgress->value(), 5.0f, 0.1f);
  // Letting it run out closes it, not a refusal.
  Advance(5.5f);
  // 10.5 seconds have passed since this card appeared, so its time is over.
  ExpectAnswer(eNetPartyInviteAnswerType::CLOSE, 2);
  ASSERT_TRUE(Cards());
  // rfind from position 0 is a test for the beginning of the text. The seconds at the end are left
  // out, as this card has already been up for part of the last advance.
  EXPECT_EQ(Text(w->_txtInfo.Get()).rfind("LV.20 Asker asks to join", 0), 0u);
  // Accepting the join request answers it and ends the window.
  ASSERT_TRUE(Click(w->_btnContirm.Get()));
  auto res = net().Expect<C2S::sNetSend_NtfyPartyJoinResT>(uint16_t(Send::NtfyPartyJoinRes));
  EXPECT_EQ(res->UserUid, 9001u);
  EXPECT_TRUE(res->Res);
  Tick(2);
  // The last card has been answered and nothing waits behind it, so the window itself goes.
  EXPECT_EQ(Cards(), nullptr);
  net().ExpectNothingMore();
}

TEST_F(screens_party_invite, AcceptingClosesTheWaitingCardsAndAPartyOfOnesOwnClosesAll) {
  EnterField(10);
  Invite(1, "First");
  Invite(2, "Second");
  AskToJoin(9001, "Asker");
  ASSERT_TRUE(WaitCards(2));
  ASSERT_TRUE(Click(Cards()->_btnContirm.Get()));
  // The accepted card answers first, then the waiting ones: the second invitation gets CLOSE, and
  // the join request, which has no such answer, gets a plain no.
  ExpectAnswer(eNetPartyInviteAnswerType::ACCEPT, 1);
  ExpectAnswer(eNetPartyInviteAnswerType::CLOSE, 2);
  auto res = net().Expect<C2S::sNetSend_NtfyPartyJoinResT>(uint16_t(Send::NtfyPartyJoinRes));
  EXPECT_FALSE(res->Res);
  Tick(2);
  EXPECT_EQ(Cards(), nullptr);
  net().ExpectNothingMore();

  // A party made while cards wait: the waiting one is closed, the one on screen gets nothing.
  Invite(3, "Third");
  Invite(4, "Fourth");
  // Third is on screen, so only Fourth counts as waiting.
  ASSERT_TRUE(WaitCards(1));
  JoinParty(true);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Cards() == nullptr; }));
  ExpectAnswer(eNetPartyInviteAnswerType::CLOSE, 4);
  // Proves that Third was dropped without an answer; only the waiting invitation 4 was closed
  // towards the server.
  net().ExpectNothingMore();
}

// ---- The party list ---------------------------------------------------------------

using ListedParty = std::shared_ptr<NetPacket::sNetNormalPartyListInfoT>;

// Builds one entry of the party list. All members share the given level, the first is the leader,
// and the default map is the field most list tests stand on.
ListedParty Listed(uint64_t id, int16_t leaderLevel, uint16_t lo, uint16_t hi, int64_t map = 10, int members = 1) {
  auto p = std::make_shared<NetPacket::sNetNormalPartyListInfoT>();
  p->PartyId = id;
  p->TerrainIdx = map;
  p->LevelMin = lo;
  p->LevelMax = hi;
  p->NoticeText = "<color=red>hi</color>";
  p->JoinType = eNetPartyJoinType::APPROVE;
  for (int i = 0; i < members; ++i) {
    auto m = std::make_shared<NetPacket::sNetNormalPartyListMemberInfoT>();
    // Gives ids that can be worked out from the party: party 2 with two members holds 20 and 21,
    // and the push test removes 21.
    m->UserUid = id * 10 + static_cast<uint64_t>(i);
    m->FamilyLevel = leaderLevel;
    m->IsLeader = i == 0;
    p->Member.push_back(m);
  }
  return p;
}

class screens_party_list : public screens_party {
 protected:
  void SetUp() override {
    screens_party::SetUp();
    // The fixed level the list is judged against: leader level colours and the level range for
    // joining both depend on it.
    dm->FamilyData().level = 30;
  }
  // Opens the list on the current map and answers its two requests.
  UIPopup_PartyList* OpenList(int64_t expectMap, std::vector<ListedParty> parties) {
    // Brings the scripted server up before the window opens, since opening it sends a request at
    // once.
    net();
    UIManager::OpenWindow<UIPopup_PartyList>();
    Tick(3);
    const auto enter = net().Expect<C2S::sNetSend_PartyListEnterOutT>(uint16_t(Send::PartyListEnterOut));
    // The null check stands first in the chain, so a request that did not come fails the check
    // instead of being dereferenced.
    EXPECT_TRUE(enter && enter->IsEnter && enter->TerrainIdx == expectMap);
    C2S::sNetRecv_PartyListEnterOutT entered;
    net().Reply(uint16_t(Recv::PartyListEnterOut), entered);
    ReplyList(expectMap, std::move(parties));
    Tick(3);
    return UIManager::GetWindow<UIPopup_PartyList>();
  }
  // Answers the next list request and checks which map it was for. Used for the opening as well as
  // after a new city, area or refresh; a result other than SUCCESS plays a refused request.
  void ReplyList(int64_t expectMap, std::vector<ListedParty> parties, eNetResultType result = eNetResultType::SUCCESS) {
    const auto req = net().Expect<C2S::sNetSend_PartyListT>(uint16_t(Send::PartyList));
    ASSERT_TRUE(req);
    EXPECT_EQ(req->TerrainIdx, expectMap);
    C2S::sNetRecv_PartyListT reply;
    reply.Result = result;
    for (auto& p : parties) reply.List.push_back(p);
    net().Reply(uint16_t(Recv::PartyList), reply);
    // The condition is never true, so this simply pumps for 40 milliseconds and lets the reply be
    // handled. Success and failure have no common state to wait for.
    screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
  }
  // Finds the visible rows that belong to this window and sorts them by party id, so that an index
  // in a test means the same party however the objects were found.
  static std::vector<UISlot_PartyListInfo*> Rows(UIPopup_PartyList* w) {
    std::vector<UISlot_PartyListInfo*> out;
    for (auto* t : engine::Object::FindObjectsOfType<UISlot_PartyListInfo>())
      if (Shown(t) && t->transform()->IsChildOf(w->transform())) out.push_back(t);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->PartyId() < b->PartyId(); });
    return out;
  }
  // Delivers a push and gives it a fixed time to take effect, then one frame to redraw. A
  // condition would not do here, because some of the pushes are expected to change nothing.
  template <class R>
  void PushAndSettle(Recv id, const R& record) {
    net().Push(uint16_t(id), record);
    screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(40));
    Tick();
  }
};

TEST_F(screens_party_list, OpensOnTheFieldOfItsRegionAndShowsEachParty) {
  EnterField(10);
  // Each party covers a case for a level 30 player: leader 41 is 11 levels above, leader 40 is 10
  // above with a range the player is below, and party 3 can be joined.
  UIPopup_PartyList* w = OpenList(10, {Listed(1, 41, 1, 60), Listed(2, 40, 40, 60), Listed(3, 20, 1, 60)});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SelectedCity(), 5);
  EXPECT_EQ(w->SelectedArea(), 10);
  EXPECT_EQ(w->_partyList->Parties().size(), 3u);
  EXPECT_FALSE(Shown(w->_partyList->_txtNoList.Get()));
  EXPECT_TRUE(Shown(w->_btnCreate.Get()));
  // The player has no party, so the window offers to create one and hides the settings.
  EXPECT_FALSE(Shown(w->_btnPartySetting.Get()));
  EXPECT_EQ(Text(w->_txtRefreshSec.Get()), "-");
  // The city list: cities and normal-party limited zones, in table order.
  std::vector<int64_t> cities;
  for (const auto& c : w->CityRecords()) cities.push_back(c->MAP_INDEX);
  EXPECT_EQ(cities, (std::vector<int64_t>{5, 30, 51, 100}));

  const auto rows = Rows(w);
  ASSERT_EQ(rows.size(), 3u);
  // Leader 11 levels above the player: red; 10 apart: the list's orange.
  EXPECT_EQ(rows[0]->_txtLevel->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(rows[1]->_txtLevel->color(), engine::Color(1.0f, 175.0f / 255.0f, 50.0f / 255.0f, 1.0f));
  EXPECT_EQ(Text(rows[0]->_txtLevel.Get()), "LV1 ~ 60");
  EXPECT_EQ(Text(rows[0]->_txtJoinType.Get()), "UI_PARTY_APPROVE_PARTICIPATION_BUTTON");
  EXPECT_FALSE(rows[0]->_txtComment->supportRichText());
  // Party 1 has a single member: its face fills slot 0, and slot 1 shows the empty mark instead.
  EXPECT_TRUE(Shown(rows[0]->_imgFaceSlots[0].Get()));
  EXPECT_FALSE(Shown(rows[0]->_imgFaceSlots[1].Get()));
  EXPECT_TRUE(Shown(rows[0]->_imgEmpty[1].Get()));
  EXPECT_EQ(Text(rows[0]->_txtFaceLevel[0].Get()), "LV.41");

  // Level 30 cannot join a 40-60 party: said, nothing sent.
  ASSERT_TRUE(Click(rows[1]->_btnJoin.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_PARTY_FAMILY_LEVEL_NOT_ENOUGH");
  net().ExpectNothingMore();
  ASSERT_TRUE(Click(rows[2]->_btnJoin.Get()));
  // Only the range 1 to 60 is checked against level 30 here, and it fits, so the join goes out
  // with the id of the pressed row.
  EXPECT_EQ(net().Expect<C2S::sNetSend_PartyJoinT>(uint16_t(Send::PartyJoin))->PartyId, 3u);

  // Another region's city lists that region's first area.
  w->SetMapInfo(51);
  ReplyList(50, {});
  EXPECT_EQ(w->SelectedCity(), 51);
  EXPECT_EQ(w->SelectedArea(), 50);
  EXPECT_TRUE(Shown(w->_partyList->_txtNoList.Get()));
}

TEST_F(screens_party_list, TheCitiesAndTheAreasAreEachOneChoiceThatFollowsTheRegionShown) {
  EnterField(10);
  UIPopup_PartyList* w = OpenList(10, {});
  ASSERT_NE(w, nullptr);
  // Finds the visible cell for a city, or null. It is looked up on every call, so no check leans
  // on a cell from before the region changed.
  const auto city = [&](int64_t map) -> UISlot_PartyListCity* {
    for (const auto& c : w->_scrollCity->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_PartyListCity*>(c.Get()); cell && Shown(cell) && cell->MapIndex() == map)
        return cell;
    return nullptr;
  };
  const auto area = [&](int64_t map) -> UISlot_PartyListArea* {
    for (const auto& c : w->_scrollArea->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_PartyListArea*>(c.Get()); cell && Shown(cell) && cell->MapIndex() == map)
        return cell;
    return nullptr;
  };
  // The lit cities and areas, in list order.
  const auto litCities = [&] {
    std::vector<int64_t> lit;
    for (int64_t m : {5, 30, 51, 100})
      if (UISlot_PartyListCity* c = city(m); c && c->_tglCity->isOn()) lit.push_back(m);
    return lit;
  };
  const auto litAreas = [&] {
    std::vector<int64_t> lit;
    // Scans every visible area cell instead of a fixed list, so a second lit area would show up
    // whatever its index is.
    for (const auto& c : w->_scrollArea->ViewItemList())
      if (auto* cell = dynamic_cast<UISlot_PartyListArea*>(c.Get()); cell && Shown(cell) && cell->_tglArea->isOn())
        lit.push_back(cell->MapIndex());
    return lit;
  };
  EXPECT_EQ(litCities(), (std::vector<int64_t>{5}));
  EXPECT_EQ(litAreas(), (std::vector<int64_t>{10}));

  // Another region's city: it alone is lit, and so is that region's first area.
  ASSERT_TRUE(city(51));
  ASSERT_TRUE(Click(city(51)->_tglCity.Get()));
  // Choosing the city asks for the list of area 50, not of 51: the region's first area is what
  // gets listed.
  ReplyList(50, {});
  EXPECT_EQ(litCities(), (std::vector<int64_t>{51}));
  EXPECT_EQ(litAreas(), (std::vector<int64_t>{50}));

  // Another area: it alone is lit and marked.
  ASSERT_TRUE(area(51));
  // Index 51 names both a city and an area of that city's region, so the two lists have to be
  // looked up separately.
  ASSERT_TRUE(Click(area(51)->_tglArea.Get()));
  ReplyList(51, {});
  EXPECT_EQ(litAreas(), (std::vector<int64_t>{51}));
  EXPECT_FALSE(Shown(area(50)->_imgSelect.Get()));
  EXPECT_TRUE(Shown(area(51)->_imgSelect.Get()));

  // A second tap on the lit city or the lit area is no new choice: the area
  // picked stays, and no list is asked for outside the refresh.
  ASSERT_TRUE(Click(city(51)->_tglCity.Get()));
  ASSERT_TRUE(Click(area(51)->_tglArea.Get()));
  // The second taps land on toggles that are already on; neither may switch off or ask the server
  // again.
  net().ExpectNothingMore();
  EXPECT_EQ(litCities(), (std::vector<int64_t>{51}));
  EXPECT_EQ(litAreas(), (std::vector<int64_t>{51}));
  EXPECT_TRUE(Shown(area(51)->_imgSelect.Get()));
  EXPECT_EQ(w->SelectedArea(), 51);

  // Opened again, the list lights the player's own region and field.
  ASSERT_TRUE(Click(w->_btnClose.Get()));
  const auto left = net().Expect<C2S::sNetSend_PartyListEnterOutT>(uint16_t(Send::PartyListEnterOut));
  ASSERT_TRUE(left);
  EXPECT_FALSE(left->IsEnter);
  // The lookups above capture w by reference, so after this assignment they read the newly opened
  // window.
  w = OpenList(10, {});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(litCities(), (std::vector<int64_t>{5}));
  EXPECT_EQ(litAreas(), (std::vector<int64_t>{10}));
}

TEST_F(screens_party_list, PushesKeepTheListCurrent) {
  EnterField(10);
  UIPopup_PartyList* w = OpenList(10, {Listed(1, 30, 1, 60), Listed(2, 30, 1, 60, 10, 2)});
  ASSERT_NE(w, nullptr);

  C2S::sNetRecv_NtfyPartyListUpdateT update;
  update.TerrainIdx = 10;
  update.PartyId = 1;
  update.Text = "new text";
  auto level = std::make_shared<NetPacket::sNetPartyChangeInfoT>();
  level->ChangeType = eNetPartyChangeType::LEVEL;
  // The lowest 16 bits are the minimum level and the maximum starts at bit 32. The 7 in between
  // must be masked out: reading 32 bits for the minimum would give 7 * 65536 + 20 = 458772 instead
  // of 20.
  level->Value = 20ull | (50ull << 32) | (7ull << 16);  // bits 16-31 belong to nothing
  update.PartyChangeList.push_back(level);
  auto join = std::make_shared<NetPacket::sNetPartyChangeInfoT>();
  join->ChangeType = eNetPartyChangeType::JOIN_TYPE;
  // 0x101 & 0xFF is 1; a comparison of the whole value would not recognise the join type.
  join->Value = 0x101;  // the low byte: APPROVE
  update.PartyChangeList.push_back(join);
  auto leader = std::make_shared<NetPacket::sNetPartyChangeInfoT>();
  leader->ChangeType = eNetPartyChangeType::CHANGE_LEADER;
  leader->Value = 12;
  update.PartyChangeList.push_back(leader);
  // The debug output is switched on for this one push so that its lines can be read back, and the
  // earlier state is restored afterwards.
  const bool wasVisible = MyDebug::IsVisible();
  MyDebug::SetVisible(true);
  std::vector<std::string> logged;
  engine::Log::SetSink([&logged](engine::LogType, std::string_view line) {
    if (line.find("PartyList Update Info") != std::string_view::npos) logged.emplace_back(line);
  });
  PushAndSettle(Recv::NtfyPartyListUpdate, update);
  // The sink writes into a local vector, so it is removed as soon as the push is through. The
  // checks that can end the test early come after this, so none of them can leave the sink or the
  // visibility behind.
  engine::Log::SetSink({});
  MyDebug::SetVisible(wasVisible);
  // One line per entry of the change list, in the order the entries were added.
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_NE(logged[0].find("PartyList Update Info : LEVEL RecvValue : " + std::to_string(level->Value)), std::string::npos)
      << logged[0];
  EXPECT_NE(logged[1].find("PartyList Update Info : JOIN TYPE : APPROVE"), std::string::npos) << logged[1];
  EXPECT_NE(logged[2].find("PartyList Update Info : CHANGE LEADER, LeaderUid : 12"), std::string::npos) << logged[2];
  // Refers to the window's own list, so the later checks see each push without fetching it again.
  const auto& listed = w->_partyList->Parties();
  EXPECT_EQ(listed[0]->LevelMin, 20);
  EXPECT_EQ(listed[0]->LevelMax, 50);
  EXPECT_EQ(listed[0]->NoticeText.value_or(""), "new text");
  EXPECT_EQ(Text(Rows(w)[0]->_txtLevel.Get()), "LV20 ~ 50");

  // An empty notice leaves the shown one; a push without one clears it.
  C2S::sNetRecv_NtfyPartyListUpdateT notice;
  notice.TerrainIdx = 10;
  notice.PartyId = 1;
  notice.Text = "";
  PushAndSettle(Recv::NtfyPartyListUpdate, notice);
  EXPECT_EQ(Text(Rows(w)[0]->_txtComment.Get()), "new text");
  notice.PartyId = 2;
  // The text is optional: a missing value clears the notice, while the empty string above means no
  // change to it.
  notice.Text.reset();
  PushAndSettle(Recv::NtfyPartyListUpdate, notice);
  EXPECT_EQ(Text(Rows(w)[1]->_txtComment.Get()), "");
  EXPECT_FALSE(listed[1]->NoticeText.has_value());

  // A party made on another map is not listed; one on this map is.
  C2S::sNetRecv_NtfyPartyListCreateT made;
  made.TerrainIdx = 50;
  made.PartyInfo = Listed(3, 30, 1, 60, 50);
  PushAndSettle(Recv::NtfyPartyListCreate, made);
  // The push names map 50 while the list shows 10, so the party is ignored.
  EXPECT_EQ(listed.size(), 2u);
  made.TerrainIdx = 10;
  made.PartyInfo = Listed(4, 30, 1, 60);
  PushAndSettle(Recv::NtfyPartyListCreate, made);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[2]->PartyId, 4u);

  // A member leaves party 2; a member joins party 1.
  C2S::sNetRecv_NtfyPartyListLeaveT left;
  left.TerrainIdx = 10;
  left.PartyId = 2;
  left.UserUid = 21;
  PushAndSettle(Recv::NtfyPartyListLeave, left);
  // Id 21 was the second member of party 2, so its leader, 20, remains.
  EXPECT_EQ(listed[1]->Member.size(), 1u);
  C2S::sNetRecv_NtfyPartyListJoinT joined;
  joined.TerrainIdx = 10;
  joined.PartyId = 1;
  joined.MemberInfo = std::make_shared<NetPacket::sNetNormalPartyListMemberInfoT>();
  joined.MemberInfo->UserUid = 99;
  PushAndSettle(Recv::NtfyPartyListJoin, joined);
  EXPECT_EQ(listed[0]->Member.size(), 2u);

  // Removing one that is not listed changes nothing; removing the last shows the empty text.
  C2S::sNetRecv_NtfyPartyListDestroyT gone;
  gone.TerrainIdx = 10;
  gone.PartyId = 77;
  PushAndSettle(Recv::NtfyPartyListDestroy, gone);
  EXPECT_EQ(listed.size(), 3u);
  // Party 3 is left out because it was made on the other map and so was not listed.
  for (uint64_t id : {1u, 2u, 4u}) {
    gone.PartyId = id;
    PushAndSettle(Recv::NtfyPartyListDestroy, gone);
  }
  EXPECT_TRUE(listed.empty());
  EXPECT_TRUE(Shown(w->_partyList->_txtNoList.Get()));
}

// A list nobody sees is left: hidden under a panel opened over it, an update
// push tells the server to stop for the push's map and changes no row.
TEST_F(screens_party_list, AnUpdateForAListHiddenUnderAPanelLeavesThatMapsList) {
  EnterField(10);
  UIPopup_PartyList* w = OpenList(10, {Listed(1, 30, 1, 60)});
  ASSERT_NE(w, nullptr);
  UIManager::OpenWindow<UIPanel_OptionMain>();
  Tick(3);
  // The window object still exists under the panel; only its show state is off, and the push
  // handling below depends on that difference.
  ASSERT_FALSE(w->IsShow());
  // Being covered already sends one leave for the shown map. It is taken here so that the next one
  // can be told apart from it.
  const auto hidden = net().Expect<C2S::sNetSend_PartyListEnterOutT>(uint16_t(Send::PartyListEnterOut));
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->IsEnter);
  EXPECT_EQ(hidden->TerrainIdx, 10);

  C2S::sNetRecv_NtfyPartyListUpdateT update;
  // Deliberately not the map the list was showing: the leave that follows must carry 50, taken
  // from the push, and not 10.
  update.TerrainIdx = 50;
  update.PartyId = 1;
  update.Text = "unseen";
  PushAndSettle(Recv::NtfyPartyListUpdate, update);
  const auto left = net().Expect<C2S::sNetSend_PartyListEnterOutT>(uint16_t(Send::PartyListEnterOut));
  ASSERT_TRUE(left);
  EXPECT_FALSE(left->IsEnter);
  EXPECT_EQ(left->TerrainIdx, 50);
  // Still the notice that Listed gave the party, so the unseen push did not touch the model.
  EXPECT_EQ(w->_partyList->Parties()[0]->NoticeText.value_or(""), "<color=red>hi</color>");
}

TEST_F(screens_party_list, RefreshCountsDownFromTheReplyAndAFarAreaScrollsIntoView) {
  EnterField(109, eNetAreaType::ZONE_FIELD);
  UIPopup_PartyList* w = OpenList(109, {});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SelectedCity(), 100);
  EXPECT_FLOAT_EQ(w->_scrollArea->verticalNormalizedPosition(), 1.0f);

  ASSERT_TRUE(Click(w->_btnRefresh.Get()));
  // The press shows the full time at once, but the button stays usable until the reply arrives,
  // which is what starts the countdown.
  EXPECT_EQ(Text(w->_txtRefreshSec.Get()), "5s");
  EXPECT_TRUE(w->_btnRefresh->interactable());
  ReplyList(109, {});
  EXPECT_FALSE(w->_btnRefresh->interactable());
  // From the reply on, each second takes one off: four steps down to "1s", and the fifth ends at
  // "-" with the button usable again.
  for (const char* shown : {"4s", "3s", "2s", "1s"}) {
    Advance(1.0f);
    EXPECT_EQ(Text(w->_txtRefreshSec.Get()), shown);
  }
  Advance(1.0f);
  EXPECT_EQ(Text(w->_txtRefreshSec.Get()), "-");
  EXPECT_TRUE(w->_btnRefresh->interactable());

  // A refused refresh leaves the button usable and the full time shown.
  ASSERT_TRUE(Click(w->_btnRefresh.Get()));
  ReplyList(109, {}, eNetResultType::FAIL);
  EXPECT_TRUE(w->_btnRefresh->interactable());
  EXPECT_EQ(Text(w->_txtRefreshSec.Get()), "5s");
}

}  // namespace
