// The guild's forms and tabs as the player meets them: the creation form of
// the matching window with its name check, join types and password, the
// settings tab's management form, the information tab's experience bar and
// donations, the request lists, the mark editor, the benefit popup and the
// rename cost read from the guild storage.
#include "tests/ui/screens/guild/GuildSupport.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"
#include "tables/TableManager.h"
#include "tables/gen/cGuildBasicTable.h"
#include "ui/screens/guild/GuildRename.h"
#include "ui/screens/guild/UIPopup_GuildBenefit.h"
#include "ui/screens/guild/UIPopup_GuildMarkSetting.h"
#include "ui/screens/guild/UIPopup_PasswardPad.h"

namespace {

using namespace guildtest;
using namespace VORN;
using Tab = UIPanel_GuildLobby::eTab;

// The numbers here and below fit one layout: (icon + icon colour) * 32768 + (background +
// background colour). For icon 100 and background 5100, both in colour 1, that is 101 * 32768 +
// 5101 = 3314669.
constexpr int32_t kDefaultMark = 3314669;
// By the same sum, 201 * 32768 + 5101 = 6591469. The background colour sits in the lowest place,
// so moving it from 1 to 2 adds exactly 1 to the value, which the mark editor test relies on.
constexpr int32_t kIcon200Mark = 6591469;  // icon 200 and background 5100, both colour 1

// Drives the forms through their buttons and toggles, while the bed's net() and web() stand in for
// the game server and the web server. A test first sets the player's state and the scripted
// answers, then opens a window and presses. After that it reads what was sent, what was said and
// what the labels show.
class screens_guild_forms : public GuildBed {
 protected:
  // The base set-up runs first because the atlas is added to the bed it prepares. Crest 5000 has a
  // sprite here, so its absence from the editor's pages cannot come from a missing picture. Crest
  // 300 has none.
  void SetUp() override {
    GuildBed::SetUp();
    Atlas("UIAtlas_Icon_GuildMark", {"SPR_Mark_100", "SPR_Mark_200", "SPR_Mark_5000", "SPR_Mark_5100", "SPR_Mark_5200"});
  }
  // The level arrives as a server notification rather than being written into the data, so the
  // game's own receive path applies it.
  void SetFamilyLevel(int16_t level) {
    C2S::sNetRecv_NtfyFamilyLevelUpT up;
    up.Level = level;
    net().Push(uint16_t(Recv::NtfyFamilyLevelUp), up);
  }
  // Time moves on by kClickGap before each press. Two calls in a row are therefore two separate
  // clicks, and a test that then finds one request has shown the guard on the pending request, not
  // a filter on quick taps. The ASSERT leaves this helper alone and the calling test goes on.
  static void Press(engine::Component* c) {
    ASSERT_TRUE(c && Shown(c)) << "not on show";
    Advance(kClickGap);
    engine::UITestDriver::Press(c->gameObject());
    Tick(2);
  }
  // The matching window on its creation tab.
  UIEntry_GuildManageMentInfo* OpenCreateForm() {
    auto* w = OpenMatching();
    auto* tab = engine::UITestDriver::Field(w, "_tapGroupTF/2");
    EXPECT_NE(tab, nullptr);
    Advance(kClickGap);
    tab->GetComponent<Arvelin::UIToggle>()->SetIsOn(true);
    Tick(2);
    EXPECT_TRUE(Shown(w->_createGuild.Get()));
    return w->_createGuild.Get();
  }
  // Setting the text from code is kept apart from finishing the edit. With endEdit the field's
  // end-edit event is raised by hand, as if the player had left the field.
  static void TypeName(UIEntry_GuildManageMentInfo* form, const std::string& name, bool endEdit = false) {
    form->_guildName->SetText(name);
    if (endEdit) form->_guildName->onEndEdit().Invoke(name);
  }
  // The answer is registered before the press, since the press is what sends the request. Settle
  // then lets the reply come through, so the caller can read the result at once.
  void CheckName(UIEntry_GuildManageMentInfo* form, eNetResultType answer = eNetResultType::SUCCESS) {
    C2WB::sNetRecv_GuildCheckNameT reply;
    reply.Result = answer;
    web().Answer("GuildCheckName", reply);
    Press(form->_btnInputNameCheck.Get());
    web().Settle();
  }
  // The pad the form's password button opens, six keys, then its confirm.
  static void PadDigits(UIEntry_GuildManageMentInfo* form, const std::string& digits) {
    Press(form->_btnPassword.Get());
    auto* pad = UIManager::GetWindow<UIPopup_PasswardPad>();
    ASSERT_TRUE(pad && pad->IsShow());
    // The keys lie in the order 1 to 9 and then 0, so '1' is child 0, '9' is child 8 and '0' is
    // child 9. "012345" presses children 9, 0, 1, 2, 3, 4.
    for (char d : digits) {
      Advance(kClickGap);
      engine::UITestDriver::Press(pad->_calculatorTF->transform()->GetChild(d == '0' ? 9 : d - '1')->gameObject());
    }
    Press(pad->_btnConfirm.Get());
  }
  // The lobby with its first tab's guild view answered.
  UIPanel_GuildLobby* OpenLobbyWithView(int16_t level, int64_t exp, NP::sNetGuildOptionT option = {}) {
    // The view's answer has to be in place before the lobby opens, because the lobby's first tab
    // needs it to have data. A test that wants the view to fail calls OpenLobbyAsAnswered on its
    // own instead.
    AnswerView(level, exp, std::move(option));
    auto* w = OpenLobbyAsAnswered();
    EXPECT_TRUE(w->_guildInfo->HasData());
    return w;
  }
  // Switching a tab may send web requests, so the answers are settled before returning. A test
  // that needs a certain list must register it before this call.
  void Toggle(UIPanel_GuildLobby* w, int tab) {
    Advance(kClickGap);
    w->_tglTaps[tab]->SetIsOn(true);
    Tick(2);
    web().Settle();
  }
};

// ---- The creation form ---------------------------------------------------------------

TEST_F(screens_guild_forms, TheNameCheckRefusesInItsOrderAndAsksOncePerName) {
  // The second name has 7 letters and 6 spaces, 13 characters against a limit of 12, yet the
  // forbidden character is reported. That fixes the order: characters first, length after. "x" has
  // no bad character and fails on the lower limit of 2.
  auto* form = OpenCreateForm();
  struct Case {
    const char* name;
    const char* said;
  } cases[] = {
      {"a b", "ERRMSG_NOT_USE_TEXT"},             // a space, before any length test
      {"x y z w v u t", "ERRMSG_NOT_USE_TEXT"},   // too long too, the space is told
      {"Da@wn", "ERRMSG_NOT_USE_TEXT"},
      {"x", "[LENGTH]2-12"},
  };
  for (const auto& c : cases) {
    TypeName(form, c.name);
    Press(form->_btnInputNameCheck.Get());
    EXPECT_EQ(Said(), c.said) << c.name;
  }
  EXPECT_EQ(web().Requests("GuildCheckName"), 0u) << "a refused name asks nothing";
  TypeName(form, "Dawn");
  CheckName(form);
  EXPECT_EQ(web().Requests("GuildCheckName"), 1u);
  EXPECT_EQ(Said(), "MSG_GUILD_POSSIBLE_NAME");
  // Despite its name, IsOverlap() is true when the current name has passed its check and is free.
  // The failed check of "Dusk" below turns it back to false.
  EXPECT_TRUE(form->IsOverlap());
  Press(form->_btnInputNameCheck.Get());
  web().Settle();
  // The count stays at 1 because the form remembers that this name has already been checked. The
  // answer is not asked for a second time.
  EXPECT_EQ(web().Requests("GuildCheckName"), 1u) << "the same name again asks nothing";
  TypeName(form, "Dusk");
  CheckName(form, eNetResultType::FAIL);
  EXPECT_EQ(Said(), "ERRMSG_GUILD_NAME_ALREADY_USE");
  EXPECT_FALSE(form->IsOverlap());
}

TEST_F(screens_guild_forms, ANameIsCheckedOnceWhileItsAnswerIsOut) {
  auto* form = OpenCreateForm();
  TypeName(form, "Dawn");
  C2WB::sNetRecv_GuildCheckNameT free;
  free.Result = eNetResultType::SUCCESS;
  web().Answer("GuildCheckName", free);
  // The reply is held back so that the second press falls while the first check is still out.
  // Without the hold, the first answer could arrive in between and the test would repeat the case
  // of an already checked name.
  web().HoldNext("GuildCheckName");
  Press(form->_btnInputNameCheck.Get());
  // The request must have reached the server before the second press. Otherwise a count of 1 could
  // belong to either press.
  ASSERT_TRUE(web().WaitRequests("GuildCheckName", 1));
  Press(form->_btnInputNameCheck.Get());
  web().Settle();
  EXPECT_EQ(web().Requests("GuildCheckName"), 1u) << "the same name while its check is out";
  // Sending the check does not count as passing it. The flag has to wait for the answer, or a
  // guild could be created under an unconfirmed name.
  EXPECT_FALSE(form->IsOverlap());
  web().ReleaseHeld();
  // A released reply arrives in its own time, so frames are pumped until the flag turns. The five
  // seconds are an upper bound, not a fixed wait.
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return form->IsOverlap(); }, std::chrono::seconds(5)));
  EXPECT_EQ(Said(), "MSG_GUILD_POSSIBLE_NAME");
  // The answer frees the check: another name is asked.
  TypeName(form, "Dusk");
  CheckName(form);
  EXPECT_EQ(web().Requests("GuildCheckName"), 2u);
  EXPECT_TRUE(form->IsOverlap());
}

TEST_F(screens_guild_forms, CreatingIsSentOnceUntilItsReplyWhateverTheResult) {
  // Level 5 and exactly 5,000 VIS meet the conditions, so the press on the set-up button gets as
  // far as sending.
  SetFamilyLevel(5);
  SetVis(5000);
  auto* form = OpenCreateForm();
  TypeName(form, "Dawn");
  CheckName(form);
  Press(form->_btnSetup.Get());
  Press(form->_btnSetup.Get());
  net().Expect<C2S::sNetSend_GuildCreateT>(uint16_t(Send::GuildCreate));
  // Expect takes the first request off the queue. An empty queue after it proves that the second
  // press sent nothing.
  net().ExpectNothingMore();
  C2S::sNetRecv_GuildCreateT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(uint16_t(Recv::GuildCreate), refused);
  // No new name check comes between the refusal and this press, so the passed check outlives a
  // refused creation. Only the block on sending is lifted by the reply.
  Press(form->_btnSetup.Get());
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildCreateT>(uint16_t(Send::GuildCreate))->Name.value_or(""), "Dawn")
      << "a refusal lets the player try again";
}

// The settings form shares its set-up button with the creation form but sends GuildChangeOption.
// Each request is blocked by its own pending reply, and a failed reply lifts the block just as a
// good one would.
TEST_F(screens_guild_forms, SettingsAndRenameAreSentOnceUntilTheirReply) {
  Admit(eNetGuildMemberPosition::LEADER, 2);
  SetFamilyLevel(5);
  NP::sNetGuildOptionT option;
  option.JoinType = eNetGuildJoinType::APPROVAL;
  option.Mark = kDefaultMark;
  auto* w = OpenLobbyWithView(2, 100, option);
  Toggle(w, Tab::SETTING);
  auto* form = w->GuildSettingInfo()->_manageInfo.Get();
  ASSERT_TRUE(Shown(form));
  Press(form->_btnSetup.Get());
  Press(form->_btnSetup.Get());
  net().Expect<C2S::sNetSend_GuildChangeOptionT>(uint16_t(Send::GuildChangeOption));
  net().ExpectNothingMore();
  C2S::sNetRecv_GuildChangeOptionT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(uint16_t(Recv::GuildChangeOption), refused);
  Press(form->_btnSetup.Get());
  // This second option change is left unanswered, and the rename below is still sent. The two
  // requests are therefore held back separately, and one that is waiting does not block the other.
  net().Expect<C2S::sNetSend_GuildChangeOptionT>(uint16_t(Send::GuildChangeOption));

  // The rename popup's completion, twice before the answer: one paid rename.
  form->OnChangeGuildName("Dusk");
  form->OnChangeGuildName("Dusk");
  net().Expect<C2S::sNetSend_GuildChangeNameT>(uint16_t(Send::GuildChangeName));
  net().ExpectNothingMore();
  C2S::sNetRecv_GuildChangeNameT poor;
  poor.Result = eNetResultType::NOT_ENOUGH_CURRENCY;
  net().Reply(uint16_t(Recv::GuildChangeName), poor);
  // The refusal does two things: it tells the player the currency is short, and it frees the
  // rename so that the next call is sent again.
  EXPECT_EQ(Said(), "ERRMSG_ENOUGH_FESO");
  form->OnChangeGuildName("Dusk");
  net().Expect<C2S::sNetSend_GuildChangeNameT>(uint16_t(Send::GuildChangeName));
}

// Walks the creation form through its refusals one at a time, clearing one obstacle before the
// next press, and then follows the accepted request to the new guild. With VIS short and the name
// unchecked, the name is reported first, so the name check comes before the purse.
TEST_F(screens_guild_forms, CreatingAGuildChecksItsConditionsAndLeadsTheNewGuild) {
  hub();
  SetFamilyLevel(5);
  // The cost is 5,000, so 4,999 is the largest purse that must still be refused. The later 5,000
  // is the smallest that must pass.
  SetVis(4999);
  auto* form = OpenCreateForm();
  EXPECT_EQ(Text(form->_txtCreateCost.Get()), "5,000");
  EXPECT_EQ(form->_txtCreateCost->color(), engine::Color::red()) << "one VIS short";
  EXPECT_FALSE(form->_guildName->readOnly());
  EXPECT_EQ(form->JoinType(), eNetGuildJoinType::APPROVAL) << "a new form starts on approval";
  EXPECT_EQ(form->GuildMark(), kDefaultMark);

  TypeName(form, "Dawn");
  CheckName(form);
  // Finishing an edit with another name withdraws the passed check of "Dawn". Without that,
  // "Dawns" would be sent on the strength of a check made for a different name.
  TypeName(form, "Dawns", true);
  Press(form->_btnSetup.Get());
  EXPECT_EQ(Said(), "ERRMSG_FAMILY_NICKNAME_OVERLAP_CHECK") << "edited after the check";
  CheckName(form);
  Press(form->_btnSetup.Get());
  EXPECT_EQ(Said(), "ERRMSG_GUILD_NOT_ENOUGH_VIS");
  net().ExpectNothingMore();

  // A password guild needs its six digits; leading zeros are kept on show.
  Press(form->_tglJoinStatus[3].Get());
  EXPECT_EQ(form->JoinType(), eNetGuildJoinType::PASSWORD);
  // The purse is filled before the next press so that the missing password is the one condition
  // left to refuse.
  SetVis(5000);
  Press(form->_btnSetup.Get());
  EXPECT_EQ(Said(), "ERRMSG_GUILD_NEED_PASSWORD");
  PadDigits(form, "012345");
  EXPECT_EQ(Text(form->_txtPassword.Get()), "012345");
  // Setup without an option starts the form over as a new one. The name, its check, the join type
  // and the password are therefore entered again before the request is sent.
  form->Setup(std::nullopt);
  EXPECT_EQ(Text(form->_txtCreateCost.Get()), "5,000");
  EXPECT_EQ(form->_txtCreateCost->color(), engine::Color::white()) << "exactly the cost";
  TypeName(form, "Dawns");
  CheckName(form);
  Press(form->_tglJoinStatus[3].Get());
  PadDigits(form, "012345");
  Press(form->_btnSetup.Get());
  auto sent = net().Expect<C2S::sNetSend_GuildCreateT>(uint16_t(Send::GuildCreate));
  ASSERT_TRUE(sent && sent->Option);
  EXPECT_EQ(sent->Name.value_or(""), "Dawns");
  EXPECT_EQ(sent->Option->JoinType, eNetGuildJoinType::PASSWORD);
  // The password travels as a number, so the zero in front is lost on the way: "012345" is sent as
  // 12345. The settings form has to put it back by filling up to six digits.
  EXPECT_EQ(sent->Option->JoinPassword, 12345) << "the number the digits spell";
  EXPECT_EQ(sent->Option->Mark, kDefaultMark);

  C2S::sNetRecv_GuildCreateT made;
  made.Result = eNetResultType::SUCCESS;
  made.Info = std::make_shared<NP::sNetGuildInfoT>();
  made.Info->GuildUid = kGuild;
  made.Info->GuildName = "Dawns";
  made.Info->Level = 1;
  // The server's reply carries back a copy of the option that was sent, so the new guild has the
  // settings the player chose.
  made.Info->Option = std::make_shared<NP::sNetGuildOptionT>(*sent->Option);
  net().Reply(uint16_t(Recv::GuildCreate), made);
  EXPECT_EQ(Said(), "[CREATED]Dawns");
  EXPECT_EQ(Guild().Uid(), kGuild);
  // Nothing in the reply built above sets a position, so the client makes the creator the leader
  // by itself.
  EXPECT_EQ(Guild().PositionType(), eNetGuildMemberPosition::LEADER);
  // The lookup must find no window at all. A window that was merely hidden would still be returned
  // here.
  EXPECT_EQ(UIManager::GetWindow<UIPanel_GuildMatching>(), nullptr) << "the matching window is destroyed";
  EXPECT_TRUE(IsOpen<UIPanel_GuildLobby>());
}

TEST_F(screens_guild_forms, CreatingNeedsTheFamilyLevelTheGuildTableAsks) {
  // The guild table asking level 5 in place of the pack's 1.
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/tables/screens/guild/GuildBasicTable.json");
  // Stream buffer iterators copy the file byte for byte, without skipping blanks, and the search
  // below needs the exact spacing. The extra parentheses keep the line from being read as a
  // function declaration.
  std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string one = R"("CREATE_GUILD_REQUIRE_FAMILY_LEVEL", "TYPE": "INT32", "VALUE": 1)";
  const size_t at = table.find(one);
  // If the fixture is ever laid out differently the search finds nothing. The test then stops here
  // instead of calling replace with npos, which throws.
  ASSERT_NE(at, std::string::npos);
  table.replace(at, one.size(), R"("CREATE_GUILD_REQUIRE_FAMILY_LEVEL", "TYPE": "INT32", "VALUE": 5)");
  engine::TextAsset asset("guild", std::vector<uint8_t>(table.begin(), table.end()));
  // The table is emptied before the changed text is parsed into it, and both happen before the
  // form opens, so the form meets a required level of 5.
  TableManager::guildBasicTable()->Clear();
  ASSERT_TRUE(TableManager::guildBasicTable()->Parse(&asset));
  hub();
  // An empty purse gives a passed level something to be stopped by. Level 4 is refused for the
  // level although the purse is empty too, so the level is tested before the purse, and nothing is
  // sent in any of the cases.
  SetVis(0);
  auto* form = OpenCreateForm();
  TypeName(form, "Dawn");
  CheckName(form);
  // Each case's message differs from the one before, so a press that shows
  // nothing new is seen.
  const struct {
    int16_t level;
    const char* said;
  } cases[] = {
      {5, "ERRMSG_GUILD_NOT_ENOUGH_VIS"},  // past the level, stopped by the purse
      {4, "[FAMILY_LEVEL]5"},
      {6, "ERRMSG_GUILD_NOT_ENOUGH_VIS"},
  };
  for (const auto& c : cases) {
    SetFamilyLevel(c.level);
    // The level must really have changed before the press. Otherwise a message left over from the
    // previous level could be mistaken for a wrong rule.
    ASSERT_EQ(dm->FamilyLevel(), c.level);
    Press(form->_btnSetup.Get());
    EXPECT_EQ(Said(), c.said) << "family level " << c.level;
  }
  net().ExpectNothingMore();
}

TEST_F(screens_guild_forms, ThePasswordLabelIsSentOnlyAsASixDigitNumberThatFits) {
  SetFamilyLevel(5);
  SetVis(5000);
  auto* form = OpenCreateForm();
  TypeName(form, "Dawn");
  CheckName(form);
  Press(form->_tglJoinStatus[3].Get());
  // The label is a text: what no pad gives is refused, never parsed into a failure.
  for (const char* label : {"12345", "abcdef", "4294967296", "-12345", "12 345"}) {
    // Each label fails in its own way: five digits, six letters, ten digits spelling 2^32, and two
    // labels of six characters that hold a sign or a space. A test of length alone would let three
    // of them through.
    form->_txtPassword->SetText(label);
    Press(form->_btnSetup.Get());
    EXPECT_EQ(Said(), "ERRMSG_GUILD_NEED_PASSWORD") << label;
  }
  net().ExpectNothingMore();
  // Any other join type clears the label and sends no password.
  Press(form->_tglJoinStatus[1].Get());
  EXPECT_EQ(Text(form->_txtPassword.Get()), "");
  // The name check is still valid after the refused presses, so changing the join type is enough
  // to make the form send. Toggle 1 stands for NONE and toggle 3 for PASSWORD, and under NONE the
  // password goes out as 0.
  Press(form->_btnSetup.Get());
  auto sent = net().Expect<C2S::sNetSend_GuildCreateT>(uint16_t(Send::GuildCreate));
  ASSERT_TRUE(sent && sent->Option);
  EXPECT_EQ(sent->Option->JoinType, eNetGuildJoinType::NONE);
  EXPECT_EQ(sent->Option->JoinPassword, 0);
}

TEST_F(screens_guild_forms, TheAnnouncementIsCutToItsLimitNeverInsideAPair) {
  auto* form = OpenCreateForm();
  // The texts below are built around a limit of 8, so any other limit would make them meaningless
  // and the test stops here.
  ASSERT_EQ(form->_introduce->characterLimit(), 8);
  // Seven units and a pair: the cut falls before the pair.
  form->_introduce->SetText("abcdefg\xF0\x9F\x98\x80");
  // The limit counts UTF-16 units, in which the emoji takes two, though it is four bytes in UTF-8.
  // 7 + 2 = 9 is over 8. A cut at exactly 8 would keep half the pair, so the text ends at 7. In
  // the next text 6 + 2 = 8 just fits.
  EXPECT_EQ(form->_introduce->text(), "abcdefg");
  form->_introduce->SetText("abcdef\xF0\x9F\x98\x80");
  EXPECT_EQ(form->_introduce->text(), "abcdef\xF0\x9F\x98\x80") << "a pair that fits stays whole";
}

TEST_F(screens_guild_forms, AViewThatNeverCameAsksToTryAgainAndClosesTheLobby) {
  Admit(eNetGuildMemberPosition::NORMAL, 1);
  auto* w = OpenLobbyAsAnswered();  // the web server answers the view without its record
  EXPECT_FALSE(w->_guildInfo->HasData());
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_TRUE(PressDialog(1)) << "its one middle button";
  // Closing takes some frames after the dialog's button, so the window is looked for after a few
  // ticks.
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPanel_GuildLobby>());
}

// ---- The settings tab ----------------------------------------------------------------

TEST_F(screens_guild_forms, TheSettingsTabManagesTheGuildAndKeepsALeadingZeroPassword) {
  Admit(eNetGuildMemberPosition::LEADER, 2);
  SetFamilyLevel(5);
  NP::sNetGuildOptionT option;
  option.JoinType = eNetGuildJoinType::PASSWORD;
  option.JoinPassword = 12345;
  option.Mark = kIcon200Mark;
  option.Announcement = "hello";
  auto* w = OpenLobbyWithView(2, 100, option);
  Toggle(w, Tab::SETTING);
  auto* setting = w->GuildSettingInfo();
  ASSERT_EQ(ShownPage(w), "UIEntry_GuildSetting");
  auto* form = setting->_manageInfo.Get();
  ASSERT_TRUE(Shown(form));
  EXPECT_FALSE(Shown(setting->_contentsToggle[1].Get())) << "the tax hand-out is closed";
  EXPECT_TRUE(form->_tglJoinStatus[3]->isOn());
  // The stored number 12345 is filled up to six digits. Shown as "12345" it would be refused when
  // the settings are applied, since the form accepts exactly six digits.
  EXPECT_EQ(Text(form->_txtPassword.Get()), "012345");
  EXPECT_EQ(form->_guildName->text(), "Dawn");
  EXPECT_TRUE(form->_guildName->readOnly()) << "renaming goes through the rename popup";
  EXPECT_EQ(form->_introduce->text(), "hello");
  EXPECT_EQ(form->GuildMark(), kIcon200Mark);

  // Applying unchanged settings is not refused for the shown password.
  Press(form->_btnSetup.Get());
  // The password has now gone from number to label and back to number. It must come out as it went
  // in, or applying untouched settings would change the guild's password.
  auto sent = net().Expect<C2S::sNetSend_GuildChangeOptionT>(uint16_t(Send::GuildChangeOption));
  ASSERT_TRUE(sent && sent->Option);
  EXPECT_EQ(sent->Option->JoinPassword, 12345);
  EXPECT_EQ(sent->Option->Mark, kIcon200Mark);
  EXPECT_EQ(sent->Option->Announcement.value_or(""), "hello");

  // The name check opens the rename popup; its completion renames.
  Press(form->_btnInputNameCheck.Get());
  auto* rename = UIManager::GetWindow<UIPopup_ChangeGroupName>();
  ASSERT_TRUE(rename && rename->IsShow());
  EXPECT_EQ(rename->type(), eChangeGroupNameType::GUILD);
  EXPECT_EQ(rename->currentName(), "Dawn");
  // The popup's completion is called directly, so nothing is typed into the popup. What is tested
  // is the form's part: it sends the name and takes it over when the reply succeeds.
  form->OnChangeGuildName("Dusk");
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildChangeNameT>(uint16_t(Send::GuildChangeName))->Name.value_or(""), "Dusk");
  C2S::sNetRecv_GuildChangeNameT renamed;
  renamed.Result = eNetResultType::SUCCESS;
  net().Reply(uint16_t(Recv::GuildChangeName), renamed);
  EXPECT_EQ(Said(), "MSG_GUILD_NAME_CHANGE_SUCCESS");
  EXPECT_EQ(form->_guildName->text(), "Dusk");
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_ChangeGroupName>());

  // Reopening the tab starts on the management form again.
  setting->_contentsToggle[1]->SetIsOn(true);
  // The tax toggle is hidden from the player, but code can still switch it on. That puts the tab
  // on a page other than its first, which is needed to see that reopening resets it.
  Tick(2);
  EXPECT_EQ(setting->CurUIType(), UIEntry_GuildSetting::eGuildContentsType::TAX);
  EXPECT_FALSE(Shown(form));
  Toggle(w, Tab::INFO);
  Toggle(w, Tab::SETTING);
  EXPECT_EQ(setting->CurUIType(), UIEntry_GuildSetting::eGuildContentsType::SETTING);
  EXPECT_TRUE(Shown(form));
}

// ---- The information tab -------------------------------------------------------------

TEST_F(screens_guild_forms, AMarkWithoutItsRecordsIsLoggedByTheTabAndTheForm) {
  Admit(eNetGuildMemberPosition::LEADER, 2);
  SetFamilyLevel(5);
  NP::sNetGuildOptionT option;
  option.JoinType = eNetGuildJoinType::APPROVAL;
  // Background 5100 and colour 1 do have records, so a lookup that reports every part of the mark
  // would be caught by the zero count for colour 1 below.
  option.Mark = Utils::PackGuildMark(300, 3, 5100, 1);  // neither crest 300 nor colour 3 is in the tables
  auto* w = OpenLobbyWithView(2, 100, option);
  EXPECT_EQ(CountErrors("Not Found guildResourceTable Icon Index : 300"), 1u);
  EXPECT_FALSE(w->_guildInfo->_imgMarkIcon->enabled());
  Toggle(w, Tab::SETTING);
  auto* form = w->GuildSettingInfo()->_manageInfo.Get();
  ASSERT_TRUE(Shown(form));
  // The tab's message is counted exactly, while the form's lines need to appear at least once,
  // because the form may draw the mark more than once while it opens.
  EXPECT_GE(CountErrors("Not Found guildResourceTable Key : 300"), 1u);
  EXPECT_GE(CountErrors("Not Found guildMarkColorTable Key : 3"), 1u);
  EXPECT_EQ(CountErrors("Not Found guildMarkColorTable Key : 1"), 0u) << "a record that is there is not told";
  EXPECT_FALSE(form->_imgGuildMarkIcon->enabled());
}



TEST_F(screens_guild_forms, TheExperienceBarCountsWithinTheLevelAndClampsAtFull) {
  // exp is the guild's running total, but the label counts from the start of the level. Level 3
  // runs from 300 to 600, so 450 gives 450 - 300 = 150 of 300, which is 50%. The slider works from
  // 0 to 100, not from 0 to 1.
  struct Case {
    int16_t level;
    int64_t exp;
    const char* per;
    const char* val;
    float slider;
  } cases[] = {
      {1, 0, "0%", "0/100", 0.0f},
      {1, 150, "100%", "150/100", 100.0f},   // over the level's need
      {3, 450, "50%", "150/300", 50.0f},     // within level 3: 600 - 300
      {10, 10000, "100%", "1000/1000", 100.0f},  // the top level keeps its whole need
  };
  Admit(eNetGuildMemberPosition::NORMAL, 1);
  for (const auto& c : cases) {
    auto* w = OpenLobbyWithView(c.level, c.exp);
    auto* info = w->_guildInfo.Get();
    EXPECT_EQ(Text(info->_txtExpPer.Get()), c.per) << c.level << " " << c.exp;
    // The value label keeps the real number even when the bar is full: 150 of 100 is written as it
    // is, while the percentage and the slider stop at 100.
    EXPECT_EQ(Text(info->_txtExpVal.Get()), c.val) << c.level << " " << c.exp;
    EXPECT_FLOAT_EQ(info->_expSlider->value(), c.slider);
    EXPECT_EQ(Text(info->_txtLevel.Get()), "LV." + std::to_string(c.level));
    EXPECT_EQ(Text(info->_txtDonationCnt.Get()), "0/3") << "the redraw goes on at full";
    // The lobby is closed after each case so that the next one opens it again with its own view.
    w->Back(std::nullopt);
    Tick(2);
  }
}

TEST_F(screens_guild_forms, TheInformationTabShowsTheViewEscapedWithTheLevelsBenefits) {
  Admit(eNetGuildMemberPosition::NORMAL, 1);
  auto* info = OpenLobbyWithView(1, 0)->_guildInfo.Get();
  EXPECT_EQ(Text(info->_txtGuildName.Get()), "Dawn");
  EXPECT_EQ(Text(info->_txtLeader.Get()), EscapeRichText("<b>Ash</b>")) << "no markup of a player's name is drawn";
  EXPECT_EQ(Text(info->_txtMemberCnt.Get()), "5/20");
  EXPECT_EQ(Text(info->_txtPower.Get()), "1,234,567");
  EXPECT_EQ(Text(info->_txtBenefit.Get()), "members 20\nattack +5\nguard +3\n") << "no third benefit at level 1";
  EXPECT_EQ(Text(info->_txtCost[0].Get()), "1,000");
  EXPECT_EQ(Text(info->_txtCost[1].Get()), "50");
  EXPECT_EQ(Text(info->_txtPointDonations[1].Get()), "40");
  EXPECT_EQ(Text(info->_txtExpDonations[0].Get()), "15");
  // The open tab follows name changes through events, without being opened again. A guild name
  // arriving this way must be escaped just like the one from the view.
  EventManager::inst()->OnChangeFamilyNameEvent(9, "<b>Ash</b>", "Oak");
  EXPECT_EQ(Text(info->_txtLeader.Get()), "Oak");
  EventManager::inst()->OnChangeGuildNameEvent("<i>Dusk</i>");
  EXPECT_EQ(Text(info->_txtGuildName.Get()), EscapeRichText("<i>Dusk</i>"));
}

TEST_F(screens_guild_forms, DonationsGrowTheGuildOneRequestAtATimeUntilTheDaysLimit) {
  Admit(eNetGuildMemberPosition::NORMAL, 3);
  SetVis(1000);
  auto* w = OpenLobbyWithView(3, 450);
  auto* info = w->_guildInfo.Get();
  // One whole donation: two presses, one request, then the reply. GuildExp in the reply is the
  // amount gained and not the new total, so 450 becomes 465 after the first one.
  auto donate = [&](int64_t exp) {
    Press(info->_btnDonations[0].Get());
    Press(info->_btnDonations[0].Get());
    net().Expect<C2S::sNetSend_GuildDonationT>(uint16_t(Send::GuildDonation));
    net().ExpectNothingMore();  // the second tap waited for the reply
    C2S::sNetRecv_GuildDonationT reply;
    reply.Result = eNetResultType::SUCCESS;
    reply.GuildPoint = 10;
    reply.GuildExp = exp;
    net().Reply(uint16_t(Recv::GuildDonation), reply);
    Tick(3);
  };
  donate(15);
  EXPECT_EQ(Guild().Exp(), 465);
  EXPECT_EQ(Text(info->_txtDonationCnt.Get()), "1/3");
  // 465 - 300 = 165 within level 3. All three donations end at 495, still below 600, so no level
  // change disturbs the labels.
  EXPECT_EQ(Text(info->_txtExpVal.Get()), "165/300");
  auto* reward = UIManager::GetWindow<UIPopup_GuildReward>();
  ASSERT_TRUE(reward && reward->IsShow());
  std::vector<std::string> counts;
  // The popup may hold more cells than it shows, so hidden ones are left out. The zero gains of
  // other kinds must not appear among the counts.
  for (const auto& c : reward->RewardItems())
    if (Shown(c.Get())) counts.push_back(Text(c->_txtCnt.Get()));
  EXPECT_EQ(counts, (std::vector<std::string>{"10", "15"})) << "the points and the experience";
  reward->Back(std::nullopt);
  Tick(2);
  donate(15);
  donate(15);
  EXPECT_EQ(Text(info->_txtDonationCnt.Get()), "3/3");
  // Only the first donation was ever pressed, yet both are blocked, so the two kinds draw on one
  // shared daily count.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Shown(info->_imgDonationBlinds[i].Get()));
    EXPECT_FALSE(info->_btnDonations[i]->interactable());
  }
  // A button that is not interactable cannot be used to get here, so the handler is called
  // directly. It must refuse on its own once the limit is reached.
  info->OnClickDonation(1);
  net().ExpectNothingMore();
}

TEST_F(screens_guild_forms, ADonationAtTheTopLevelSetsTheLevelsExperience) {
  Admit(eNetGuildMemberPosition::NORMAL, 10);
  SetVis(1000);
  auto* info = OpenLobbyWithView(10, 9500)->_guildInfo.Get();
  Press(info->_btnDonations[0].Get());
  net().Expect<C2S::sNetSend_GuildDonationT>(uint16_t(Send::GuildDonation));
  C2S::sNetRecv_GuildDonationT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.GuildExp = 15;
  net().Reply(uint16_t(Recv::GuildDonation), reply);
  Tick(3);
  // Adding the 15 would give 9515. At the top level the total is set to 10000 instead, which fills
  // the bar at once.
  EXPECT_EQ(Guild().Exp(), 10000);
  EXPECT_EQ(Text(info->_txtExpPer.Get()), "100%");
  EXPECT_EQ(Text(info->_txtDonationCnt.Get()), "1/3") << "the count follows at the top level";
}

// ---- The request lists ---------------------------------------------------------------

TEST_F(screens_guild_forms, AnsweringARequestHidesItsRowAndShortensTheList) {
  Admit(eNetGuildMemberPosition::NORMAL, 2);
  auto* w = OpenLobbyWithView(2, 100);
  C2WB::sNetRecv_GuildJoinReqListT requests;
  for (uint64_t uid : {kOther, kOther + 1}) {
    auto r = std::make_shared<NP::sNetApiGuildJoinReqInfoT>();
    r->UserUid = uid;
    r->FamilyName = uid == kOther ? "<b>Fern</b>" : "Moss";
    r->FamilyLevel = 12;
    r->BattlePower = 45678;
    requests.List.Items().push_back(r);
  }
  // Registered after the lobby is open but before the request tab is, since that tab is what shows
  // the list.
  web().Answer("GuildJoinReqList", requests);
  SetPosition(eNetGuildMemberPosition::SUBLEADER);
  Toggle(w, Tab::REQUEST);
  // Collects the rows afresh on each call. The scroll view's list can also hold cells that are
  // hidden, and those do not count as rows.
  auto rows = [&] {
    std::vector<UISlot_GuildRequestScrollItem*> out;
    for (const auto& slot : w->_guildRequestListInfo->_scrollRect->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_GuildRequestScrollItem*>(slot.Get()); row && Shown(row)) out.push_back(row);
    return out;
  };
  ASSERT_EQ(rows().size(), 2u);
  auto* first = rows()[0];
  EXPECT_EQ(Text(first->_txtFamilyName.Get()), EscapeRichText("<b>Fern</b>"));
  EXPECT_EQ(Text(first->_txtLevel.Get()), "LV.12");
  EXPECT_EQ(Text(first->_txtPower.Get()), "45,678");
  Press(first->_btnAccept.Get());
  auto answer = net().Expect<C2S::sNetSend_NtfyGuildJoinResT>(uint16_t(Send::NtfyGuildJoinRes));
  EXPECT_EQ(answer->UserUid, kOther);
  EXPECT_TRUE(answer->IsApprove);
  // No reply was scripted between the press and this line. The row and its entry in ReqDatas() go
  // as soon as the answer is sent.
  EXPECT_EQ(rows().size(), 1u) << "only the answered row goes";
  EXPECT_EQ(w->ReqDatas().size(), 1u);
  Toggle(w, Tab::INFO);
  Toggle(w, Tab::REQUEST);
  // Leaving the tab and coming back draws the list again, and the accepted request must not return
  // with it.
  ASSERT_EQ(rows().size(), 1u);
  Press(rows()[0]->_btnRefuse.Get());
  EXPECT_FALSE(net().Expect<C2S::sNetSend_NtfyGuildJoinResT>(uint16_t(Send::NtfyGuildJoinRes))->IsApprove);
  Toggle(w, Tab::INFO);
  Toggle(w, Tab::REQUEST);
  EXPECT_TRUE(rows().empty()) << "an empty list shows no rows";
}

TEST_F(screens_guild_forms, ThePlayersRequestsAreSearchedByExactNameAndCancelled) {
  C2WB::sNetRecv_GuildMyJoinReqListT mine;
  // The two names differ only in the case of the first letter, so a search that ignored case would
  // find both guilds.
  for (auto [uid, name] : {std::pair<uint64_t, const char*>{11, "Dawn"}, {12, "dawn"}}) {
    auto g = ListRow(uid, 1, eNetGuildJoinType::APPROVAL);
    g->GuildName = name;
    mine.List.Items().push_back(g);
  }
  web().Answer("GuildMyJoinReqList", mine);
  auto* w = OpenMatching({}, {11, 12});
  auto* tab = engine::UITestDriver::Field(w, "_tapGroupTF/3");
  ASSERT_NE(tab, nullptr);
  Advance(kClickGap);
  tab->GetComponent<Arvelin::UIToggle>()->SetIsOn(true);
  Tick(2);
  web().Settle();
  Tick(2);
  auto shown = [&] {
    std::vector<uint64_t> out;
    for (const auto& slot : w->_joinRequestList->_scrollRect->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_GuildScrollItem*>(slot.Get()); row && Shown(row)) out.push_back(row->GuildUid());
    return out;
  };
  EXPECT_EQ(shown(), (std::vector<uint64_t>{11, 12}));
  w->_txtField->SetText("Dawn");
  Press(w->_btnSearch.Get());
  EXPECT_EQ(shown(), std::vector<uint64_t>{11}) << "the name as typed, case included";
  // An empty search text lifts the filter and brings back the full list.
  w->_txtField->SetText("");
  Press(w->_btnSearch.Get());
  EXPECT_EQ(shown(), (std::vector<uint64_t>{11, 12}));

  UISlot_GuildScrollItem* row = nullptr;
  for (const auto& slot : w->_joinRequestList->_scrollRect->ViewItemList())
    if (auto* r = dynamic_cast<UISlot_GuildScrollItem*>(slot.Get()); r && r->GuildUid() == 12) row = r;
  ASSERT_TRUE(row);
  EXPECT_FALSE(Shown(row->_btnJoin.Get()));
  ASSERT_TRUE(Shown(row->_objWait.Get())) << "the waiting mark with its cancel";
  Press(row->_btnCancel.Get());
  EXPECT_EQ(net().Expect<C2S::sNetSend_GuildJoinReqCancelT>(uint16_t(Send::GuildJoinReqCancel))->GuildUid, 12u);
  C2S::sNetRecv_GuildJoinReqCancelT cancelled;
  cancelled.Result = eNetResultType::SUCCESS;
  cancelled.GuildUid = 12;
  net().Reply(uint16_t(Recv::GuildJoinReqCancel), cancelled);
  Tick(2);
  // After the reply, guild 12 has to leave both the list on screen and the window's set of
  // requested guilds. If it stayed in the set, the guild would still count as applied for.
  EXPECT_EQ(shown(), std::vector<uint64_t>{11});
  EXPECT_EQ(w->JoinReqGuildUids(), std::optional<std::vector<uint64_t>>(std::vector<uint64_t>{11}));
}

// ---- The mark editor -----------------------------------------------------------------

TEST_F(screens_guild_forms, TheMarkEditorComposesTheMarkAndOnlyItsConfirmHandsItBack) {
  auto* form = OpenCreateForm();
  Press(form->_btnMarkChange.Get());
  auto* editor = UIManager::GetWindow<UIPopup_GuildMarkSetting>();
  ASSERT_TRUE(editor && editor->IsShow());
  // This is a reference to the editor's own data, not a copy made by the test. It is compared here
  // before any crest or colour is picked.
  const auto& mark = editor->GuildMarkData();
  EXPECT_EQ(std::vector<int32_t>({mark.iconIdx, mark.iconColorIdx, mark.bgIdx, mark.bgColorIdx}),
            (std::vector<int32_t>{100, 1, 5100, 1}));
  auto crests = [&] {
    std::vector<int32_t> out;
    for (const auto& slot : editor->_markScrollRect->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_GuildMarkScrollItem*>(slot.Get()); c && Shown(c)) out.push_back(c->CrestIdx());
    return out;
  };
  // The cell is looked up again for each use, because the list may hand a cell to another colour
  // when it is redrawn. Null means that no shown cell has the colour.
  auto colorCell = [&](int32_t idx) -> UISlot_GuildMarkColorItem* {
    for (const auto& slot : editor->_markColorScrollRect->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_GuildMarkColorItem*>(slot.Get()); c && Shown(c) && c->idx == idx) return c;
    return nullptr;
  };
  EXPECT_EQ(crests(), (std::vector<int32_t>{100, 200})) << "crest 5000 is on neither page";
  for (const auto& slot : editor->_markScrollRect->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_GuildMarkScrollItem*>(slot.Get()); c && c->CrestIdx() == 200) Press(c->_btnMark.Get());
  EXPECT_EQ(editor->GuildMarkIndex(), kIcon200Mark);

  Press(editor->_tglMarkBG.Get());
  EXPECT_EQ(crests(), (std::vector<int32_t>{5100, 5200}));
  ASSERT_NE(colorCell(2), nullptr);
  Press(colorCell(2)->_tglIcon.Get());
  EXPECT_EQ(editor->GuildMarkData().bgColorIdx, 2) << "the background page tints the background";
  EXPECT_EQ(editor->GuildMarkData().iconColorIdx, 1);
  const int32_t composed = editor->GuildMarkIndex();
  // The icon's part is unchanged and the background's grows from 5100 + 1 to 5100 + 2, so the
  // whole value grows by 1.
  EXPECT_EQ(composed, kIcon200Mark + 1);

  Press(editor->_btnCancel.Get());
  EXPECT_EQ(form->GuildMark(), kDefaultMark) << "cancel keeps the form's mark";
  Press(form->_btnMarkChange.Get());
  // The same editor pointer is used again, so cancelling hides the window and keeps it alive. The
  // composed mark from before must be gone when it opens again.
  ASSERT_TRUE(editor->IsShow());
  EXPECT_EQ(editor->GuildMarkIndex(), kDefaultMark) << "it opens on the form's mark";
  Press(editor->_btnClose.Get());
  EXPECT_EQ(form->GuildMark(), kDefaultMark);
  Press(form->_btnMarkChange.Get());
  for (const auto& slot : editor->_markScrollRect->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_GuildMarkScrollItem*>(slot.Get()); c && c->CrestIdx() == 200) Press(c->_btnMark.Get());
  Press(editor->_btnConfirm.Get());
  // The pick reaches the form through the confirm button. The same pick was dropped when the
  // editor was cancelled earlier.
  EXPECT_EQ(form->GuildMark(), kIcon200Mark);
  EXPECT_FALSE(editor->IsShow());
  Tick(3);
  ASSERT_NE(form->_imgGuildMarkIcon->sprite(), nullptr);
  EXPECT_EQ(form->_imgGuildMarkIcon->sprite()->name(), "SPR_Mark_200");
  EXPECT_EQ(form->_imgGuildMarkIcon->color(), engine::Color::red()) << "colour 1";
  // No mark, or a colour the table lacks: neither image is drawn.
  for (int32_t mark : {0, Utils::PackGuildMark(100, 3, 5100, 1)}) {
    // 0 holds no parts at all, and colour 3 has no record. In the second case the background is
    // valid by itself, but a mark with one bad part is hidden as a whole. The default mark
    // afterwards shows that the images come back.
    form->SetupMarkImg(mark);
    EXPECT_FALSE(form->_imgGuildMarkIcon->enabled()) << mark;
    EXPECT_FALSE(form->_imgGuildMarkBG->enabled()) << mark;
  }
  form->SetupMarkImg(kDefaultMark);
  EXPECT_TRUE(form->_imgGuildMarkIcon->enabled());
  EXPECT_TRUE(form->_imgGuildMarkBG->enabled());
}

// The management page of a guild that never chose a mark passes its 0.
TEST_F(screens_guild_forms, TheMarkEditorOfAGuildWithoutAMarkStartsOnTheDefaultOne) {
  // The capture has to start before the window opens, because the unwanted message would be
  // written while the editor reads its starting mark.
  engine::LogCapture log;
  // The editor is opened with its two arguments by hand, first the mark and then the callback, so
  // no form is needed to pass it a 0.
  UIManager::OpenWindow<UIPopup_GuildMarkSetting>(
      engine::AnyList{engine::Any(int32_t{0}), engine::Any(UIPopup_GuildMarkSetting::OnMark([](int32_t) {}))});
  Tick(3);
  auto* editor = UIManager::GetWindow<UIPopup_GuildMarkSetting>();
  ASSERT_TRUE(editor && editor->IsShow());
  EXPECT_FALSE(log.Contains("Not Found Mark Index")) << "0 is no mark to look up";
  const auto& mark = editor->GuildMarkData();
  EXPECT_EQ(std::vector<int32_t>({mark.iconIdx, mark.iconColorIdx, mark.bgIdx, mark.bgColorIdx}),
            (std::vector<int32_t>{100, 1, 5100, 1}));
  EXPECT_EQ(editor->GuildMarkIndex(), kDefaultMark);
}

TEST_F(screens_guild_forms, TheColourCellsAreOneChoiceAndReusedCrestCellsStartEmpty) {
  // The atlas lacks the last background crest's sprite.
  Atlas("UIAtlas_Icon_GuildMark", {"SPR_Mark_100", "SPR_Mark_200", "SPR_Mark_5100"});
  auto* form = OpenCreateForm();
  Press(form->_btnMarkChange.Get());
  auto* editor = UIManager::GetWindow<UIPopup_GuildMarkSetting>();
  ASSERT_TRUE(editor && editor->IsShow());
  // Writes the shown colours as texts such as "1 on", so one comparison covers which cells are
  // shown, their order and that exactly one is switched on.
  auto colours = [&] {
    std::vector<std::string> out;
    for (const auto& slot : editor->_markColorScrollRect->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_GuildMarkColorItem*>(slot.Get()); c && Shown(c))
        out.push_back(std::to_string(c->idx) + (c->_tglIcon->isOn() ? " on" : " off"));
    return out;
  };
  auto colourCell = [&](int32_t idx) -> UISlot_GuildMarkColorItem* {
    for (const auto& slot : editor->_markColorScrollRect->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_GuildMarkColorItem*>(slot.Get()); c && Shown(c) && c->idx == idx) return c;
    return nullptr;
  };
  EXPECT_EQ(colours(), (std::vector<std::string>{"1 on", "2 off"})) << "the icon's colour";
  ASSERT_NE(colourCell(2), nullptr);
  Press(colourCell(2)->_tglIcon.Get());
  EXPECT_EQ(colours(), (std::vector<std::string>{"1 off", "2 on"}));
  EXPECT_EQ(editor->GuildMarkData().iconColorIdx, 2);
  // The editor starts on the icon page, so the colour picked there tints the icon and leaves the
  // background at 1. The background page below must therefore show colour 1 as its choice again.
  EXPECT_EQ(editor->GuildMarkData().bgColorIdx, 1);

  // A crest picked on the icon page; its cell is reused by the background page.
  for (const auto& slot : editor->_markScrollRect->ViewItemList())
    if (auto* c = dynamic_cast<UISlot_GuildMarkScrollItem*>(slot.Get()); c && c->CrestIdx() == 200) Press(c->_btnMark.Get());
  Press(editor->_tglMarkBG.Get());
  EXPECT_EQ(colours(), (std::vector<std::string>{"1 on", "2 off"})) << "the background's colour";
  for (const auto& slot : editor->_markScrollRect->ViewItemList()) {
    auto* c = dynamic_cast<UISlot_GuildMarkScrollItem*>(slot.Get());
    if (!c || !Shown(c)) continue;
    // No cell may carry over the selection frame from crest 200, whose cell is used again on this
    // page. This holds for each crest shown, including 5100, the mark's own background.
    EXPECT_FALSE(Shown(c->_imgSelect.Get())) << c->CrestIdx();
    // Crest 5200 has no sprite in this atlas, so its cell must hold none. Otherwise it would show
    // the picture left by the icon page's crest.
    const engine::Sprite* sprite = c->_imgMark->sprite();
    EXPECT_EQ(sprite ? sprite->name() : "none", c->CrestIdx() == 5100 ? "SPR_Mark_5100" : "none") << c->CrestIdx();
  }
}

// ---- The benefit popup and the rename cost ---------------------------------------------

TEST_F(screens_guild_forms, TheBenefitPopupPagesBetweenTheFirstAndTheTopLevel) {
  Admit(eNetGuildMemberPosition::NORMAL, 2);
  auto* info = OpenLobbyWithView(2, 350)->_guildInfo.Get();
  Press(info->_btnBenefitInfo.Get());
  auto* popup = UIManager::GetWindow<UIPopup_GuildBenefit>();
  ASSERT_TRUE(popup && popup->IsShow());
  EXPECT_EQ(Text(popup->_txtGuildLv.Get()), "LV.2");
  EXPECT_EQ(Text(popup->_txtExpansion.Get()), "members 25");
  EXPECT_EQ(Text(popup->_txtBuff.Get()), "attack +5\n") << "a missing ability value adds no line";
  EXPECT_EQ(Text(popup->_txtContent.Get()), "tickets 4 9");
  Press(popup->_btnPrev.Get());
  EXPECT_EQ(Text(popup->_txtContent.Get()), "") << "level 1 has no third benefit";
  Press(popup->_btnPrev.Get());
  // The second press back is made on level 1 already, so the page has to stay at 1 and not reach
  // 0.
  EXPECT_EQ(popup->CurPage(), 1);
  // Nine steps lead from level 1 to level 10, so the last three of the twelve go past the end. The
  // click event is raised directly, which lets them reach the handler whatever state the button is
  // in.
  for (int i = 0; i < 12; ++i) {
    Advance(kClickGap);
    popup->_btnNext->onClick().Invoke();
  }
  EXPECT_EQ(popup->CurPage(), 10) << "the top level ends the pages";
  EXPECT_EQ(Text(popup->_txtGuildLv.Get()), "LV.10");
}

TEST_F(screens_guild_forms, TheRenameCostIsATicketFromTheStorageOrTheCurrency) {
  Admit(eNetGuildMemberPosition::LEADER, 2);
  OpenLobbyWithView(2, 100);
  std::vector<std::string> costs;
  // Asks once and waits for the web answer, since the cost comes back through the callback. Each
  // call adds one text to costs, so the final list also shows how often the callback ran.
  auto ask = [&] {
    EXPECT_TRUE(guild::AskRenameCost([&](const guild::RenameCost& c) {
      costs.push_back((c.ticket ? "ticket " : "coin ") + c.text + " " + c.sprite);
    }));
    web().Settle();
  };
  C2WB::sNetRecv_GuildInventoryListT storage;
  auto ticket = std::make_shared<NP::sNetApiGuildItemInfoT>();
  ticket->ItemUid = 77;
  ticket->ItemIdx = 9001;
  ticket->ItemCnt = 1;
  storage.List.Items().push_back(ticket);
  web().Answer("GuildInventoryList", storage);
  ask();
  // A ticket listed after another item of the storage still pays.
  auto stone = std::make_shared<NP::sNetApiGuildItemInfoT>();
  stone->ItemUid = 70;
  stone->ItemIdx = 601;
  stone->ItemCnt = 5;
  // The ticket moves to the second place. Looking at the first item alone would miss it and
  // wrongly charge the currency.
  storage.List.Items().insert(storage.List.Items().begin(), stone);
  web().Answer("GuildInventoryList", storage);
  ask();
  web().Answer("GuildInventoryList", C2WB::sNetRecv_GuildInventoryListT{});
  ask();
  EXPECT_EQ(costs, (std::vector<std::string>{"ticket 1 UI_ICON_RESOURCE_GUILD_NAME_CHANGE_TICKET",
                                             "ticket 1 UI_ICON_RESOURCE_GUILD_NAME_CHANGE_TICKET",
                                             "coin 1,500 SPR_Icon_Coin_Feso"}));
  EXPECT_EQ(web().Requests("GuildInventoryList"), 3u) << "each asking starts a fresh interval";
  // The last answer was an empty list, so the items from the earlier answers must be gone rather
  // than kept beside it.
  EXPECT_TRUE(Guild().InventoryDatas().Count() == 0) << "the storage follows the latest list";

  // Without the lobby on the screen nothing is asked.
  UIManager::CloseWindow<UIPanel_GuildLobby>(false);
  // The lobby needs a few ticks to close, and the two calls below depend on it being gone.
  Tick(3);
  EXPECT_FALSE(guild::AskRenameCost([&](const guild::RenameCost&) { costs.push_back("late"); }));
  // The name has 11 plain letters, within the 2 to 12 the creation form accepts, so its length
  // gives no reason to refuse. Both calls return false and must never run their callback, which
  // the unchanged size of 3 confirms.
  EXPECT_FALSE(guild::CheckRenameName("Lanternfall", [&](bool) { costs.push_back("late"); }));
  web().Settle();
  EXPECT_EQ(web().Requests("GuildInventoryList"), 3u);
  EXPECT_EQ(costs.size(), 3u);
}

}  // namespace
