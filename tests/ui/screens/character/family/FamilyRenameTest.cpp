// The family and guild rename popup as the boot registers it: its modes, the
// local name rules, the availability check and its answers, an edit made
// while the check is on its way, and the family rename by item through the
// client state's own request and reply.
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/ItemUse_records.h"
#include "state/cItemData.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"

namespace screentest {
namespace family_rename {

using namespace VORN;
namespace C2S = NetPacket::C2S;
using Mode = eChangeGroupNameType;

// Plays the server's part against a signed-in client and drives the rename popup by typed text and
// clicks. A name that passes the local rules goes out as a check request, its answer settles
// whether the name is available, and OK then hands it to the callback given at opening. A name
// sent through Check leaves a request waiting, so AnswerCheck has to take it before the test can
// claim that nothing more was sent.
constexpr auto kCheck = uint16_t(C2S::eNetSendPID::FamilyNameDuplicateCheck);
constexpr auto kCheckReply = uint16_t(C2S::eNetRecvPID::FamilyNameDuplicateCheck);
constexpr auto kItemRename = uint16_t(C2S::eNetSendPID::ItemUseChangeFamilyName);
constexpr auto kItemRenameReply = uint16_t(C2S::eNetRecvPID::ItemUseChangeFamilyName);

class FamilyRename : public ScreenBed {
 protected:
  std::string Pack() const override { return "family"; }
  void SignIn() {
    net();
    C2S::sNetRecv_CharacterInitT init;
    init.UserUid = 77;
    init.FamilyName = "Hearth";
    dm->SetupRecvPkt_CharacterInit(init);
  }
  // The window takes its arguments by position: the mode as an int32, the current name and the
  // action run by OK. The current name matches the family name from SignIn, so typing it again
  // counts as a duplicate. A failed opening is only recorded here and may return null, so callers
  // assert on the pointer before using it.
  UIPopup_ChangeGroupName* OpenPopup(Mode mode, std::function<void(std::string)> action = [](std::string) {}) {
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ChangeGroupName", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(static_cast<int32_t>(mode)), engine::Any(std::string("Hearth")),
                                          engine::Any(std::move(action))});
    Tick(3);
    auto* p = UIManager::GetWindow<UIPopup_ChangeGroupName>();
    EXPECT_TRUE(p && IsOpen<UIPopup_ChangeGroupName>());
    return p;
  }
  // An ASSERT inside a helper returns from the helper alone; the calling test runs on and fails at
  // its next expectation.
  void Check(UIPopup_ChangeGroupName& p, const std::string& name) {
    p._inputName->SetText(name);
    ASSERT_TRUE(Click(p._btnOverlap.Get()));
  }
  // The name is compared with the request, not with the input field, so a test may edit the field
  // before answering. The answer itself carries a result and no name.
  void AnswerCheck(eNetResultType result, const std::string& name) {
    const auto sent = net().Expect<C2S::sNetSend_FamilyNameDuplicateCheckT>(kCheck);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->FamilyName.value_or(""), name);
    C2S::sNetRecv_FamilyNameDuplicateCheckT answer;
    answer.Result = result;
    net().Reply(kCheckReply, answer);
  }
};

TEST_F(FamilyRename, TheNameRulesInTheirOrder) {
  const struct {
    const char* text;
    const char* refused;  // none: accepted
  } cases[] = {
      {"Ember", nullptr},
      {"abcdefgh", nullptr},  // the ASCII maximum
      {"abcdefghi", "ERRMSG_TEXT_LENGTH_FAIL_CONDITION"},
      {"\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4\xeb\x9d\xbc", nullptr},  // four syllables: the other maximum
      {"\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4\xeb\x9d\xbc\xeb\xa7\x88", "ERRMSG_TEXT_LENGTH_FAIL_CONDITION"},
      {"a", "ERRMSG_TEXT_LENGTH_FAIL_CONDITION"},
      {"Em ber", "ERRMSG_NOT_USE_TEXT"},
      {"Em_ber", "ERRMSG_NOT_USE_TEXT"},
      {"Em\xe3\x84\xb1", "ERRMSG_NOT_USE_TEXT"},  // an isolated consonant
      {"", "ERRMSG_NOT_USE_TEXT"},
      {"Hearth", "ERRMSG_FAMILY_NICKNAME_OVERLAP"},
  };
  // An accepted name compares as an empty key. The order shows in the edge cases: an empty text is
  // too short as well, yet it gets the character refusal, while "a" gets the length one. Five
  // syllables fail where eight ASCII letters pass, so the limit is not a plain count of
  // characters.
  for (const auto& c : cases) {
    const auto refusal = UIPopup_ChangeGroupName::ValidateName(Mode::FAMILY, c.text, "Hearth");
    EXPECT_EQ(refusal ? refusal->key : std::string(), c.refused ? c.refused : "") << c.text;
  }
  // The same nine letters get a guild key of their own, and the refusal carries the limits 2 and 8
  // along with it.
  const auto guild = UIPopup_ChangeGroupName::ValidateName(Mode::GUILD, "abcdefghi", "Keep");
  ASSERT_TRUE(guild && guild->lengthFault);
  EXPECT_EQ(guild->key, "ERRMSG_TEXT_LENGTH_FAIL_CONDITION_GUILD");
  EXPECT_EQ(guild->minLength, 2);
  EXPECT_EQ(guild->maxLength, 8);
  EXPECT_EQ(UIPopup_ChangeGroupName::ValidateName(Mode::GUILD, "Keep", "Keep")->key, "ERRMSG_GUILD_NAME_ALREADY_USE");
}

TEST_F(FamilyRename, EachModeShowsItsTextsAndTheBarrackOneCannotBeLeft) {
  SignIn();
  const struct {
    Mode mode;
    const char* title;
    const char* ok;
    bool notice, closable;
  } modes[] = {
      {Mode::FAMILY, "UI_FAMILY_NICKNAME_CHANGE_TITLE", "UI_FAMILY_NICKNAME_CHANGE_BUTTON", true, true},
      {Mode::FAMILY_BARRACK, "UI_FAMILY_NICKNAME_CHANGE_TITLE", "UI_FAMILY_NICKNAME_CHANGE_BUTTON", true, false},
      {Mode::FAMILY, "UI_FAMILY_NICKNAME_CHANGE_TITLE", "UI_FAMILY_NICKNAME_CHANGE_BUTTON", true, true},
  };
  // FAMILY comes again after FAMILY_BARRACK on purpose: the third round fails if the hidden close
  // buttons or the moved OK button outlive the barrack opening.
  for (const auto& m : modes) {
    auto* p = OpenPopup(m.mode);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p->_txtTitle.Get()), m.title);
    EXPECT_EQ(Text(p->_txtOk.Get()), m.ok);
    EXPECT_EQ(Text(p->_txtPlaceholder.Get()), "ERRMSG_FAMILY_NICKNAME_EMPTY");
    EXPECT_EQ(Shown(p->_txtNotice.Get()), m.notice);
    EXPECT_FALSE(Shown(p->_txtCost.Get()));
    EXPECT_EQ(Shown(p->_btnClose.Get()), m.closable);
    EXPECT_EQ(Shown(p->_btnCancel.Get()), m.closable);
    // The back action has to agree with the buttons, or the barrack popup could be left without
    // choosing a name.
    EXPECT_EQ(p->IsValidBackWindow(), m.closable);
    const float x = engine::EnsureRectTransform(p->_btnOk->gameObject())->anchoredPosition().x;
    EXPECT_EQ(x, m.closable ? 120.0f : 0.0f) << "the barrack centres OK; the next opening puts it back";
    UIManager::CloseWindow<UIPopup_ChangeGroupName>(false);
    Tick(2);
  }
  // Opening and closing the popup must not send a check by itself.
  net().ExpectNothingMore();
}

TEST_F(FamilyRename, TheCheckAnswersAndAnEditDuringTheCheck) {
  SignIn();
  std::vector<std::string> handed;
  auto* p = OpenPopup(Mode::FAMILY, [&](std::string name) { handed.push_back(name); });
  ASSERT_NE(p, nullptr);

  // Local refusals send nothing.
  Check(*p, "Em ber");
  EXPECT_EQ(Strip(), "ERRMSG_NOT_USE_TEXT");
  net().ExpectNothingMore();

  const struct {
    eNetResultType result;
    const char* message;
    bool available;
  } answers[] = {
      {eNetResultType::ALREADY_USED_FAMAILY_NAME, "ERRMSG_FAMILY_NICKNAME_OVERLAP", false},
      {eNetResultType::NOT_AVAILABLE_FAMAILY_NAME, "ERRMSG_FAMILY_NICKNAME_UNABLE", false},
      {eNetResultType::SUCCESS, "MSG_FAMILY_NICKNAME_ABLE", true},
  };
  for (const auto& a : answers) {
    // Outlasts the message clip, so that Strip reads the message of this round and not the one
    // before; the first round waits out the local refusal.
    Advance(kMessagePanelClipLength + 0.5f);
    Check(*p, "Ember");
    AnswerCheck(a.result, "Ember");
    EXPECT_EQ(Strip(), a.message);
    // SUCCESS stands last in the table because the OK click after the loop needs the availability
    // it leaves behind.
    EXPECT_EQ(p->isOverlap(), a.available);
  }
  ASSERT_TRUE(Click(p->_btnOk.Get()));
  EXPECT_EQ(handed, std::vector<std::string>{"Ember"});

  // One letter changed after the check: OK asks for a check first.
  p->_inputName->SetText("Embers");
  // The edit alone withdraws the availability, before any button is pressed.
  EXPECT_FALSE(p->isOverlap());
  ASSERT_TRUE(Click(p->_btnOk.Get()));
  EXPECT_EQ(Strip(), "UI_FAMILY_NICKNAME_OVERLAP_CHECK_TEXT");
  // Still the one "Ember" from before: the refused OK did not reach the callback.
  EXPECT_EQ(handed.size(), 1u);

  // Edited while the check is on its way: its success counts for nothing.
  Check(*p, "Flint");
  p->_inputName->SetText("Flints");
  // The request left before the edit, so it still says "Flint" while the field says "Flints". As
  // the answer names no family, the popup itself has to remember that the text changed.
  AnswerCheck(eNetResultType::SUCCESS, "Flint");
  EXPECT_FALSE(p->isOverlap());
  ASSERT_TRUE(Click(p->_btnOk.Get()));
  EXPECT_EQ(handed.size(), 1u);
  net().ExpectNothingMore();
}

TEST_F(FamilyRename, TheItemRenameClosesThePopupOnlyOnSuccess) {
  SignIn();
  const auto item = std::make_shared<cItemData>(uint64_t{4242}, int64_t{5001}, int64_t{1});
  // The callback holds its own reference to the item, and looks the data manager up when it runs.
  auto* p = OpenPopup(Mode::FAMILY, [item](std::string name) {
    if (DataManager* d = DataManager::inst()) d->SendPkt_ChangeFamilyName(item, name);
  });
  ASSERT_NE(p, nullptr);
  // FAIL has to come first: it leaves the popup open, so the second round can go on using p. After
  // SUCCESS the window is closed.
  for (const auto result : {eNetResultType::FAIL, eNetResultType::SUCCESS}) {
    Check(*p, "Ember");
    AnswerCheck(eNetResultType::SUCCESS, "Ember");
    ASSERT_TRUE(Click(p->_btnOk.Get()));
    const auto sent = net().Expect<C2S::sNetSend_ItemUseChangeFamilyNameT>(kItemRename);
    ASSERT_NE(sent, nullptr);
    // The request names the item by its unique id 4242, not by its table index 5001.
    EXPECT_EQ(sent->ItemUid, 4242u);
    EXPECT_EQ(sent->NewFamilyName.value_or(""), "Ember");
    C2S::sNetRecv_ItemUseChangeFamilyNameT answer;
    answer.Result = result;
    answer.FamilyName = "Ember";
    net().Reply(kItemRenameReply, answer);
    Tick(3);
    // Open after FAIL, closed after SUCCESS; sending the request does not close it.
    EXPECT_EQ(IsOpen<UIPopup_ChangeGroupName>(), result != eNetResultType::SUCCESS);
    Advance(kMessagePanelClipLength + 0.5f);
  }
  // SignIn set "Hearth", so the new name can only have come in through the rename.
  EXPECT_EQ(dm->FamilyName(), "Ember");
  net().ExpectNothingMore();
}

}  // namespace family_rename
}  // namespace screentest
