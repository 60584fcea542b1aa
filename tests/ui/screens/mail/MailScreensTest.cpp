// The mailbox on the screen bed: the list filled through the model's merge,
// the reading view over a loopback web server, collecting, deleting and
// locking against the scripted game server, and the letter's checks.
#include <condition_variable>
#include <deque>

#include "engine/web/WebRequest.h"
#include "net/tcp/NetworkManager.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "messages/c2s/Mail_records.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/common/ItemRecords_records.h"
#include "net/http/NetHttpClient.h"
#include "shell/Utils.h"
#include "state/models/cMailData.h"
#include "tests/fixtures/peers/CdnPeerTrust.h"
#include "tests/fixtures/peers/TlsHttpServer.h"
#include "ui/screens/mail/MailRules.h"
#include "ui/screens/mail/MailWindows.h"

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
namespace C2WB = VORN::NetPacket::C2WB;

// The bed's clock is set to this moment, in Unix seconds. Expiry times in the tests are written as
// a distance from it.
constexpr int64_t kNow = 1'800'000'000;

// Builds one list entry as the server would send it. Sender, title and attachments are raw text,
// mostly small JSON documents, and "{}" is a document with nothing in it. Without an expiry of its
// own a mail has three days left, so it counts as live.
std::shared_ptr<NetPacket::sNetMailListT> Mail(uint64_t uid, std::string sender, std::string title, bool read,
                                               std::vector<std::string> attach = {}, int64_t expire = kNow + 3 * 86400) {
  auto m = std::make_shared<NetPacket::sNetMailListT>();
  m->Uid = uid;
  m->SenderName = std::move(sender);
  m->Title = std::move(title);
  m->IsRead = read;
  m->ExpireTime = expire;
  for (auto& a : attach) m->AttachItems.Items().push_back(std::move(a));
  return m;
}

// Joins two servers to the mailbox: the game server reached through net() for collecting,
// deleting, locking and sending, and a web server that answers the reading of a mail. The lists
// themselves come from neither, but are put into the model by Deliver.
class screens_mail : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "mail"; }
  // One certificate authority serves the whole suite. StartWeb issues the certificate of each
  // test's server from it, and the suite's end takes it back.
  static void SetUpTestSuite() { ca_ = vorn::test::TrustSuiteCa("mail-screens"); }
  static void TearDownTestSuite() { vorn::test::ForgetSuiteCa(ca_); }
  void SetUp() override {
    ScreenBed::SetUp();
    // Nine hours ahead of UTC. The test of the remaining time changes this to a zone behind UTC.
    clocks.SetLocalOffset(std::chrono::minutes(540));
    clocks.SetUtc(runtime::DateTime::FromUnixSeconds(kNow));
  }
  void TearDown() override {
    // Requests still under way are aborted before their server goes, since one that got no reply
    // could otherwise stay open.
    if (https_) {
      engine::WebRequestSystem::Instance().AbortAll();
      // The server's handler uses the mutex and the queue. Both are declared after the server and
      // so are destroyed before it, which is why it must be stopped here and not left to the
      // destructor.
      https_.reset();
    }
    ScreenBed::TearDown();
  }
  // The web server answers each mail view with the next scripted reply (status, body).
  void StartWeb() {
    net();
    https_ = std::make_unique<vorn::test::TlsHttpServer>(
        vorn::test::MakeServerCertificate(*ca_), [this](const vorn::test::HttpRequest&) {
          // The queue is shared between this handler and ScriptView, so both take the lock.
          std::lock_guard lock(mutex_);
          // A request without a scripted reply gets silence, not an invented answer.
          if (views_.empty()) return vorn::test::HttpResponse::Silent();
          auto [status, body] = views_.front();
          // A reply is used once, so a test must script one for each mail it opens.
          views_.pop_front();
          vorn::test::HttpResponse res;
          res.status = status;
          res.body.assign(body.begin(), body.end());
          return res;
        });
    // The port is known only once the server exists, so the client's address is set after it.
    ASSERT_TRUE(NetworkManager::inst().Http().SetAddress("127.0.0.1", https_->port(), "application/octet-stream"));
    NetworkManager::inst().Http().SetTimeOut(5.0);
  }
  // Encodes a reply as the game's own message type, so the client decodes it by its normal path.
  // The HTTP status is kept apart from the result inside the message, which lets a test make the
  // two disagree.
  void ScriptView(int status, eNetResultType result, const std::string& sender, const std::string& title,
                  const std::string& body, std::vector<std::string> attach = {}) {
    C2WB::sNetRecv_MailViewT v;
    v.ResultType = result;
    // The uid is 5 whichever mail is tapped, so the checks of the read mark look at mail 5.
    v.Uid = 5;
    v.SenderName = sender;
    v.Title = title;
    v.Content = body;
    for (auto& a : attach) v.AttachItems.Items().push_back(std::move(a));
    const auto bytes = NetPacket::EncodeToVector(v);
    std::lock_guard lock(mutex_);
    views_.emplace_back(status, std::string(bytes.begin(), bytes.end()));
  }
  // The lists reach the model the way a finished refresh hands them over.
  void Deliver(eNetMailCategory category, std::vector<std::shared_ptr<NetPacket::sNetMailListT>> mails) {
    cMailData& model = dm->MailData();
    model.SetupMailDictionary(category);
    model.GetMailList()[category] = std::move(mails);
    model.MergeFetched(category);
  }
  // The window receives a callback, and counting its runs shows whether reading a mail reported a
  // change of the red dot.
  UIPanel_MailMain* OpenMailbox() {
    return Open<UIPanel_MailMain>(engine::AnyList{engine::Any(std::function<void()>([this] { ++redDotRuns; }))});
  }
  // Returns the lines on show, in view order. The cells are drawn again when the list changes, so
  // tests call this anew after a reply or a change of tab.
  static std::vector<UISlot_MailLetter*> Lines(UIPanel_MailMain* w) {
    std::vector<UISlot_MailLetter*> out;
    for (const auto& s : w->_entry_ScrollLetters->_loopScroll->ViewItemList())
      if (auto* line = dynamic_cast<UISlot_MailLetter*>(s.Get()); line && Shown(line)) out.push_back(line);
    return out;
  }
  // The condition is never met, so this pumps for the full 60 milliseconds. It comes before checks
  // that something did not happen.
  static void Settle() { screentest::GameScript::PumpUntil([] { return false; }, std::chrono::milliseconds(60)); }
  static bool PumpUntil(const std::function<bool()>& done) { return screentest::GameScript::PumpUntil(done); }
  // In the two-button questions button 2 agrees and button 0 cancels. The dialogs that only inform
  // are closed with button 1.
  static bool ConfirmDialog() { return PressDialog(2); }

  int redDotRuns = 0;
  static vorn::test::KeyAndCert* ca_;
  std::unique_ptr<vorn::test::TlsHttpServer> https_;
  std::mutex mutex_;
  // Replies waiting for the web server, as HTTP status and encoded message, taken from the front.
  std::deque<std::pair<int, std::string>> views_;
};
vorn::test::KeyAndCert* screens_mail::ca_ = nullptr;

TEST_F(screens_mail, ComposesEachFieldByCategoryAndPlace) {
  // The first entry gives the item's name Potion, and the second gives both its word abc and its
  // number 5. The third, kind 3 with no word and the value 0, adds nothing.
  const std::string names = R"({"strkey":"SYS_TITLE","idxs":[{"t":0,"v":7001},{"t":4,"str":"abc","v":5},{"t":3,"v":0}]})";
  // The same raw text reads differently by place. A title in the popup keeps only its first
  // argument, while a body there keeps them all, and a body outside the popup is empty. A fixed
  // text replaces the key in a normal mail but is ignored in a letter, whose title takes the first
  // of its names.
  struct Row {
    eNetMailCategory category;
    eMailField field;
    std::string raw;
    bool popup;
    std::string shown;
  } rows[] = {
      {eNetMailCategory::NORMAL, eMailField::Title, names, false, "Gift: Potion, abc, 5"},
      {eNetMailCategory::NORMAL, eMailField::Title, names, true, "Gift: Potion"},
      {eNetMailCategory::ACCOUNT, eMailField::Title, R"({"strkey":"SYS_TITLE"})", true, "Gift: "},
      {eNetMailCategory::NORMAL, eMailField::Title, R"({"strkey":"SYS_TITLE","text":"Fixed"})", false, "Fixed"},
      {eNetMailCategory::NORMAL, eMailField::Sender, R"({"strkey":"SYS_SENDER"})", false, "Ops"},
      {eNetMailCategory::NORMAL, eMailField::Body, names, true, "Gift: Potion, abc, 5"},
      {eNetMailCategory::NORMAL, eMailField::Body, R"({"strkey":"SYS_BODY","idxs":[{"t":3,"v":9,"str":"x"}]})", true,
       "You got 9."},
      {eNetMailCategory::NORMAL, eMailField::Body, R"({"strkey":"SYS_BODY"})", false, ""},
      // Kind 3 with an empty word adds nothing; kind 2 without a tier row adds nothing.
      {eNetMailCategory::NORMAL, eMailField::Title, R"({"strkey":"SYS_TITLE","idxs":[{"t":3,"v":4,"str":""},{"t":2,"v":1}]})",
       false, "Gift: {0}"},
      {eNetMailCategory::LETTER, eMailField::Sender, "<b>Kim</b>", false, "<b>Kim</b>"},
      {eNetMailCategory::LETTER, eMailField::Title, R"({"strkey":"SYS_TITLE","strName":["A","B"],"text":"no"})", false,
       "Gift: A"},
      {eNetMailCategory::NONE, eMailField::Title, R"({"strkey":"SYS_TITLE"})", true, ""},
      // Not a document: the key is empty and nothing breaks.
      {eNetMailCategory::NORMAL, eMailField::Title, "{oops", false, ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ComposeMailText(r.category, r.field, r.raw, r.popup), r.shown) << r.raw << " popup " << r.popup;

  // An array is valid JSON but not an object, so there is no item to read.
  EXPECT_FALSE(cJsonMailItemInfo::Parse("[1]"));
  const auto item = cJsonMailItemInfo::Parse(R"({"idx":7001,"stack":3,"refine":2,"expiredTime":99})");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->idx, 7001);
  EXPECT_EQ(item->stack, 3);
  EXPECT_EQ(item->refine, 2);
  EXPECT_EQ(item->expiredTime, 99);
}

TEST_F(screens_mail, RemainingTimeKeysAndColoursInBothZones) {
  // The rows stand at the edges. Exactly 86400 seconds is one day, and a minute less is 23 full
  // hours, rounded down and already red. Below one hour the label stays the same, even for a mail
  // that ran out two minutes ago.
  struct Row {
    int64_t span;
    std::string label;
    const char* colour;
  } rows[] = {
      {86400, "1 d", "#64FF19"},
      {86400 - 60, "23 h", "#FF0000"},
      {59 * 60, "< 1 h", "#FF0000"},
      {-120, "< 1 h", "#FF0000"},
  };
  // One zone ahead of UTC and one behind it. The span lies between two absolute times, so the
  // offset must not change it.
  for (int offset : {540, -300}) {
    clocks.SetLocalOffset(std::chrono::minutes(offset));
    for (const Row& r : rows) {
      EXPECT_EQ(MailRemainSeconds(kNow + r.span), r.span) << offset;
      Deliver(eNetMailCategory::NORMAL, {Mail(100, "{}", "{}", true, {}, kNow + r.span)});
      UIPanel_MailMain* w = OpenMailbox();
      ASSERT_NE(w, nullptr);
      auto lines = Lines(w);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(Text(lines[0]->_txtMailTime.Get()), r.label) << offset << " " << r.span;
      engine::Color expected;
      engine::ColorUtility::TryParseHtmlString(r.colour, expected);
      EXPECT_EQ(lines[0]->_txtMailTime->color(), expected);
      w->Close(std::nullopt);
      // Each round uses uid 100 again, so the model is emptied to keep the last round's mail and
      // its expiry out of the next merge.
      dm->MailData().Init();
    }
  }
}

// The letter's cuts as the writing popup makes them: code units, emoji kept
// whole, and lines.
TEST_F(screens_mail, CutsCountCodeUnitsAndKeepPairsAndLines) {
  // The emoji is four bytes in UTF-8 but two UTF-16 units, so the text counts 2 + 2 + 1 = 5. A
  // limit of 3 falls inside the pair, and a limit of 4 keeps the pair and drops the c. The literal
  // is split before the c because it would otherwise be read as part of the hex escape.
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(3, "ab\xF0\x9F\x98\x80" "c", false), "ab");  // the pair would be split: it goes whole
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(4, "ab\xF0\x9F\x98\x80" "c", false), "ab\xF0\x9F\x98\x80");
  EXPECT_EQ(Utils::CheckLimitStringAndEmoji(5, "abc", false), "abc");
  EXPECT_EQ(Utils::TrimStringUntilExceedingCount("a\nb\nc", u'\n', 5), "a\nb\nc");
  // The cut falls at the second line break, which leaves two lines. A limit of 0 still keeps the
  // first line, and a limit above the number of breaks changes nothing.
  EXPECT_EQ(Utils::TrimStringUntilExceedingCount("a\nb\nc", u'\n', 2), "a\nb");
  EXPECT_EQ(Utils::TrimStringUntilExceedingCount("a\nb\nc", u'\n', 0), "a");
}

TEST_F(screens_mail, TheListShowsTheModelAndTheTabsFollowTheirDots) {
  // The normal mail is unread and the letter is read, so one tab must show its dot and the other
  // must not.
  Deliver(eNetMailCategory::NORMAL, {Mail(7, R"({"strkey":"SYS_SENDER"})", R"({"strkey":"SYS_TITLE","idxs":[{"t":0,"v":7001}]})", false,
                                          {R"({"idx":7001,"stack":0})"})});
  Deliver(eNetMailCategory::LETTER, {Mail(9, "<color=red>Kim</color>", R"({"strkey":"Hi"})", true)});
  UIPanel_MailMain* w = OpenMailbox();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->_txtTotalLetterCount.Get()), "1");
  EXPECT_TRUE(Shown(w->_imgNormalDot.Get()));
  EXPECT_FALSE(Shown(w->_imgLetterDot.Get()));
  // One button serves two purposes: it claims everything on this tab and opens the letter form on
  // the letter tab, so its label has to follow the tab.
  EXPECT_EQ(Text(w->_txtWriteLetter.Get()), "UI_STRING_MAIL_ALL_GET");
  auto lines = Lines(w);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Text(lines[0]->_txtSender.Get()), "Ops");
  EXPECT_EQ(Text(lines[0]->_txtMailTitle.Get()), "Gift: Potion");
  // The line's button follows the attachments: with an item it offers to collect, without one to
  // delete. The lock belongs to letters and is hidden here.
  EXPECT_EQ(Text(lines[0]->_txtReceive.Get()), "UI_STRING_MAIL_GET");
  EXPECT_TRUE(Shown(lines[0]->_imgRedDot.Get()));
  EXPECT_FALSE(Shown(lines[0]->_btnLock.Get()));
  ASSERT_TRUE(Shown(lines[0]->_mailItemArray[0].Get()));
  EXPECT_EQ(lines[0]->_mailItemArray[0]->ItemData()->StackCount(), 1);  // a stack of 0 shows as one

  ASSERT_TRUE(Click(w->_tglLetterMail.Get()));
  EXPECT_EQ(w->CurrentCategory(), eNetMailCategory::LETTER);
  EXPECT_EQ(Text(w->_txtWriteLetter.Get()), "UI_STRING_MAIL_WRITE_POPUP_TITLE");
  lines = Lines(w);
  ASSERT_EQ(lines.size(), 1u);
  // A letter's sender is the player's own text: shown as written, never as markup.
  EXPECT_EQ(Text(lines[0]->_txtSender.Get()), "<color=red>Kim</color>");
  // With markup switched off in the text component, the tags in the name are drawn as plain
  // characters.
  EXPECT_FALSE(lines[0]->_txtSender->supportRichText());
  EXPECT_FALSE(lines[0]->_txtMailTitle->supportRichText());
  EXPECT_TRUE(Shown(lines[0]->_btnLock.Get()));
  EXPECT_EQ(Text(lines[0]->_txtReceive.Get()), "UI_STRING_MAIL_DELETE");
}

TEST_F(screens_mail, ReadingOpensOnlyASuccessfulViewAndClearsTheLastDot) {
  StartWeb();
  // Both mails are unread, so the tab must keep its dot after one of them has been read.
  Deliver(eNetMailCategory::NORMAL, {Mail(5, "{}", "{}", false), Mail(4, "{}", "{}", false)});
  UIPanel_MailMain* w = OpenMailbox();
  ASSERT_NE(w, nullptr);
  // Looks the mail up in the model and not on the screen. A uid that is not in the list also gives
  // false.
  const auto unread = [&](uint64_t uid) {
    for (const auto& m : dm->MailData().MailListDic()[eNetMailCategory::NORMAL]->_mailList)
      if (m->Uid == uid) return !m->IsRead;
    return false;
  };
  // Fetches the lines at each tap, since an earlier reply may have redrawn them.
  const auto tap = [&](size_t line) { ASSERT_TRUE(Click(Lines(w)[line]->_btnMessage.Get())); };

  // A failed exchange and a refused view open nothing and leave the mail unread.
  ScriptView(500, eNetResultType::SUCCESS, "{}", "{}", "{}");
  tap(0);
  // This tells that the request reached the server, not that the client has dealt with the reply.
  // The settling time after it gives a wrongly opened popup the chance to appear.
  ASSERT_TRUE(PumpUntil([&] { return https_->Requests().size() == 1; }));
  Settle();
  EXPECT_FALSE(IsOpen<UIPopup_Mail_Message>());
  EXPECT_TRUE(unread(5));
  ScriptView(200, eNetResultType::FAIL, "{}", "{}", "{}");
  tap(0);
  ASSERT_TRUE(PumpUntil([&] { return https_->Requests().size() == 2; }));
  Settle();
  EXPECT_FALSE(IsOpen<UIPopup_Mail_Message>());
  EXPECT_TRUE(unread(5));
  EXPECT_EQ(redDotRuns, 0);

  ScriptView(200, eNetResultType::SUCCESS, R"({"strkey":"SYS_SENDER"})", R"({"strkey":"SYS_TITLE","idxs":[{"t":0,"v":7001}]})",
             R"({"strkey":"SYS_BODY","idxs":[{"t":3,"v":2}]})", {R"({"idx":7001,"stack":1})"});
  tap(0);
  ASSERT_TRUE(PumpUntil([] { return IsOpen<UIPopup_Mail_Message>(); }));
  auto* popup = VORN::UIManager::GetWindow<UIPopup_Mail_Message>();
  EXPECT_EQ(Text(popup->_txt_Title.Get()), "Gift: Potion");
  EXPECT_EQ(Text(popup->_txt_Content.Get()), "You got 2.");
  EXPECT_EQ(Text(popup->_txt_Enter.Get()), "UI_STRING_MAIL_GET");
  EXPECT_FALSE(Shown(popup->_btn_Reply.Get()));
  // The mail becomes read with the successful view and not with the tap, as the two failed
  // attempts above left it unread.
  EXPECT_FALSE(unread(5));
  // Another unread mail keeps the tab's dot.
  EXPECT_TRUE(Shown(w->_imgNormalDot.Get()));
  // The count was 0 after both failures, so the callback ran for the successful view alone.
  EXPECT_EQ(redDotRuns, 1);
}

TEST_F(screens_mail, TheReadingStripShowsEachAttachmentsIconGradeAndCount) {
  // The atlas has pictures for items 7001 and 7002 but none for 7003, which the second half of the
  // test depends on.
  Atlas("UIAtlas_Icon_Item", {"SPR_Item_7001", "SPR_Item_7002", "SPR_Frame_GradeBG_01", "SPR_Frame_GradeBG_03"});
  StartWeb();
  Deliver(eNetMailCategory::NORMAL, {Mail(5, "{}", "{}", false), Mail(4, "{}", "{}", false)});
  UIPanel_MailMain* w = OpenMailbox();
  ASSERT_NE(w, nullptr);
  ScriptView(200, eNetResultType::SUCCESS, R"({"strkey":"SYS_SENDER"})", R"({"strkey":"SYS_TITLE"})", "{}",
             {R"({"idx":7001,"stack":1})", R"({"idx":7002,"stack":12})"});
  ASSERT_TRUE(Click(Lines(w)[0]->_btnMessage.Get()));
  ASSERT_TRUE(PumpUntil([] { return IsOpen<UIPopup_Mail_Message>(); }));
  Tick(3);
  auto* popup = VORN::UIManager::GetWindow<UIPopup_Mail_Message>();
  const auto& cells = popup->_entry_scrollItems->_loopScroll->ViewItemList();
  // An absent image and an image without a sprite both read as "(none)", so an empty picture can
  // be compared like a name.
  const auto name = [](const engine::Ref<engine::Image>& image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("(none)");
  };
  // A null count means that the number is hidden: a stack of 1 shows none, a stack of 12 shows
  // "12".
  const struct {
    const char* icon;
    const char* frame;
    const char* effect;
    const char* count;
  } expected[] = {{"SPR_Item_7001", "SPR_Frame_GradeBG_01", "Fx_Grade_01_Normal", nullptr},
                  {"SPR_Item_7002", "SPR_Frame_GradeBG_03", "Fx_Grade_03_Epic", "12"}};
  // The list may hold more cells than items, so only the first two are compared.
  ASSERT_GE(cells.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    auto* cell = dynamic_cast<UISlot_MailItem*>(cells[i].Get());
    ASSERT_TRUE(cell && Shown(cell)) << i;
    EXPECT_EQ(name(cell->_img_ItemIcon), expected[i].icon) << i;
    EXPECT_EQ(name(cell->_img_BackGround), expected[i].frame) << i;
    ASSERT_TRUE(cell->_animBG) << i;
    EXPECT_EQ(cell->_animBG->LastPlayed(0).state, expected[i].effect) << i;
    EXPECT_EQ(Shown(cell->_txt_countValue.Get()), expected[i].count != nullptr) << i;
    // The text is compared only when one is expected, because a string must not be compared with a
    // null pointer.
    if (expected[i].count) { EXPECT_EQ(Text(cell->_txt_countValue.Get()), expected[i].count) << i; }
  }

  // The popup and its cells are kept: the next mail's item, which has no
  // picture of its own, shows none rather than the last mail's.
  ASSERT_TRUE(Click(popup->_btn_Close.Get()));
  Tick(2);
  ASSERT_FALSE(IsOpen<UIPopup_Mail_Message>());
  ScriptView(200, eNetResultType::SUCCESS, R"({"strkey":"SYS_SENDER"})", R"({"strkey":"SYS_TITLE"})", "{}",
             {R"({"idx":7003,"stack":1})"});
  ASSERT_TRUE(Click(Lines(w)[1]->_btnMessage.Get()));
  ASSERT_TRUE(PumpUntil([] { return IsOpen<UIPopup_Mail_Message>(); }));
  Tick(3);
  // The same window object has come back. Without this the checks below would prove little, since
  // a new popup has no old picture to keep.
  ASSERT_EQ(VORN::UIManager::GetWindow<UIPopup_Mail_Message>(), popup);
  auto* again = dynamic_cast<UISlot_MailItem*>(popup->_entry_scrollItems->_loopScroll->ViewItemList().at(0).Get());
  ASSERT_TRUE(again && Shown(again));
  EXPECT_EQ(again->ItemIndex(), 7003);
  EXPECT_EQ(name(again->_img_ItemIcon), "(none)");
  // This cell showed grade 01 for item 7001 before. Frame and effect now follow the new item's
  // grade, although its picture is absent.
  EXPECT_EQ(name(again->_img_BackGround), "SPR_Frame_GradeBG_03");
  EXPECT_EQ(again->_animBG->LastPlayed(0).state, "Fx_Grade_03_Epic");
}

TEST_F(screens_mail, EachReadingStartsAtTheTopOfItsBody) {
  StartWeb();
  Deliver(eNetMailCategory::NORMAL, {Mail(5, "{}", "{}", false), Mail(4, "{}", "{}", false)});
  UIPanel_MailMain* w = OpenMailbox();
  ASSERT_NE(w, nullptr);
  std::string lines;
  // Writes a backslash and an n, not a line break, because a raw line break is not allowed inside
  // a JSON string. Parsing turns it into one, which makes forty lines.
  for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + "\\n";
  const std::string body = R"({"strkey":"SYS_BODY","text":")" + lines + R"("})";
  // Scripts the reply before the click that asks for it, and gives null if a step fails, so the
  // caller must check the result.
  const auto read = [&](size_t line) -> UIPopup_Mail_Message* {
    ScriptView(200, eNetResultType::SUCCESS, R"({"strkey":"SYS_SENDER"})", R"({"strkey":"SYS_TITLE"})", body);
    if (!Click(Lines(w)[line]->_btnMessage.Get())) return nullptr;
    if (!PumpUntil([] { return IsOpen<UIPopup_Mail_Message>(); })) return nullptr;
    Tick(2);
    return VORN::UIManager::GetWindow<UIPopup_Mail_Message>();
  };
  UIPopup_Mail_Message* popup = read(0);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->_scrollText);
  // The position runs from 1 at the top to 0 at the bottom.
  EXPECT_FLOAT_EQ(popup->_scrollText->verticalNormalizedPosition(), 1.0f);
  // The player reads down to the end of the long body and closes it.
  engine::UITestDriver::Drag(popup->_scrollText->gameObject(), {0.0f, 2000.0f});
  Tick(2);
  // Proves that the drag moved the body. Otherwise the check on the second mail would pass without
  // any reset.
  EXPECT_LT(popup->_scrollText->verticalNormalizedPosition(), 0.5f) << "the body scrolled";
  ASSERT_TRUE(Click(popup->_btn_Close.Get()));
  Tick(2);
  ASSERT_FALSE(IsOpen<UIPopup_Mail_Message>());
  // The next mail opens at the top of its body.
  popup = read(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_FLOAT_EQ(popup->_scrollText->verticalNormalizedPosition(), 1.0f);
}

TEST_F(screens_mail, CollectingAndDeletingGoThroughTheModelAndRedraw) {
  net();
  // Three mails for three outcomes: 8 can be collected, 6 has nothing attached and can only be
  // deleted, and 3 has an item but expired ten seconds ago.
  Deliver(eNetMailCategory::NORMAL, {Mail(8, "{}", "{}", true, {R"({"idx":7001,"stack":2})"}), Mail(6, "{}", "{}", true),
                                     Mail(3, "{}", "{}", true, {R"({"idx":7001})"}, kNow - 10)});
  UIPanel_MailMain* w = OpenMailbox();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Lines(w).size(), 3u);

  // An expired mail with attachments does nothing.
  ASSERT_TRUE(Click(Lines(w)[2]->_btnReceive.Get()));
  net().ExpectNothingMore();

  ASSERT_TRUE(Click(Lines(w)[0]->_btnReceive.Get()));
  const auto attach = net().Expect<C2S::sNetSend_MailAttachT>(1501);
  ASSERT_TRUE(attach);
  EXPECT_EQ(attach->MailUid, 8u);
  EXPECT_EQ(attach->MailCategory, eNetMailCategory::NORMAL);
  EXPECT_FALSE(attach->OverLimit);
  C2S::sNetRecv_MailAttachT got;
  got.Result = eNetResultType::SUCCESS;
  got.MailUid = 8;
  auto item = std::make_shared<NetPacket::sNetItemIdxCntT>();
  item->ItemIdx = 7001;
  item->ItemCnt = 2;
  got.Items.Items().push_back(item);
  // The reply ids in these tests are the request's id plus 101, as here 1501 and 1602. The reply
  // names the mail, and the model then drops it: the count goes from 3 to 2.
  net().Reply(1602, got);
  ASSERT_TRUE(PumpUntil([] { return IsOpen<UIPopup_Mail_Reward>(); }));
  EXPECT_EQ(Text(w->_txtTotalLetterCount.Get()), "2");
  auto* reward = VORN::UIManager::GetWindow<UIPopup_Mail_Reward>();
  EXPECT_EQ(reward->_scrollRect->ItemSetupArgList().size(), 1u);
  // The collected items come with their effect, which ends with the popup.
  EXPECT_TRUE(Shown(reward->_rectFxEffect.Get()));
  ASSERT_TRUE(reward->_anim);
  EXPECT_TRUE(reward->_anim->isPlaying());
  ASSERT_TRUE(Click(reward->_btnScreenEnter.Get()));
  ASSERT_TRUE(PumpUntil([] { return !IsOpen<UIPopup_Mail_Reward>(); }));
  // The popup is closed but still loaded, so its parts can be read. The effect must be off and the
  // animation back at time 0, or the next reward would start in the middle.
  EXPECT_FALSE(Shown(reward->_rectFxEffect.Get()));
  EXPECT_FALSE(reward->_anim->isPlaying());
  ASSERT_NE(reward->_anim->defaultState(), nullptr);
  EXPECT_EQ(reward->_anim->defaultState()->time, 0.0f);

  // A mail without attachments offers delete, and asks first.
  ASSERT_EQ(Text(Lines(w)[0]->_txtReceive.Get()), "UI_STRING_MAIL_DELETE");
  ASSERT_TRUE(Click(Lines(w)[0]->_btnReceive.Get()));
  ASSERT_NE(Dialog(), nullptr);
  net().ExpectNothingMore();
  ASSERT_TRUE(ConfirmDialog());
  const auto del = net().Expect<C2S::sNetSend_MailDeleteT>(1504);
  ASSERT_TRUE(del);
  EXPECT_EQ(del->MailUid, 6u);
  C2S::sNetRecv_MailDeleteT gone;
  gone.Result = eNetResultType::SUCCESS;
  gone.MailUid = 6;
  net().Reply(1605, gone);
  // The line goes when the server has confirmed the deletion, so the test waits for the count.
  ASSERT_TRUE(PumpUntil([&] { return Text(w->_txtTotalLetterCount.Get()) == "1"; }));
}

// "Claim all" asks first: cancel sends nothing, OK claims the category shown.
// The account tab shows the account mail, and claims it.
TEST_F(screens_mail, ClaimAllAsksFirstAndClaimsTheTabShown) {
  net();
  // The tabs hold different numbers of mails, two here and one on the account tab, so the count
  // already tells which list is drawn.
  Deliver(eNetMailCategory::NORMAL, {Mail(8, "{}", "{}", true, {R"({"idx":7001,"stack":2})"}), Mail(6, "{}", "{}", true)});
  Deliver(eNetMailCategory::ACCOUNT, {Mail(21, "{}", "{}", true, {R"({"idx":7001})"})});
  UIPanel_MailMain* w = OpenMailbox();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Lines(w).size(), 2u);

  ASSERT_TRUE(Click(w->_btnWriteLetter.Get()));
  ASSERT_NE(Dialog(), nullptr) << "the claim-all question";
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_MSG_MAIL_ALLATTACH");
  net().ExpectNothingMore();
  ASSERT_TRUE(PressDialog(0));
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
  ASSERT_TRUE(Click(w->_btnWriteLetter.Get()));
  ASSERT_TRUE(ConfirmDialog());
  auto all = net().Expect<C2S::sNetSend_MailAttachAllT>(1502);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->MailCategory, eNetMailCategory::NORMAL);

  ASSERT_TRUE(Click(w->_tglAccountMail.Get()));
  EXPECT_EQ(w->CurrentCategory(), eNetMailCategory::ACCOUNT);
  EXPECT_EQ(Text(w->_txtTotalLetterCount.Get()), "1");
  auto lines = Lines(w);
  ASSERT_EQ(lines.size(), 1u) << "the account mail, not the normal";
  // The uid settles it: 21 was delivered to the account category only.
  EXPECT_EQ(lines[0]->MailInfo()->Uid, 21u);
  EXPECT_EQ(Text(w->_txtWriteLetter.Get()), "UI_STRING_MAIL_ALL_GET");
  ASSERT_TRUE(Click(w->_btnWriteLetter.Get()));
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_TRUE(ConfirmDialog());
  all = net().Expect<C2S::sNetSend_MailAttachAllT>(1502);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->MailCategory, eNetMailCategory::ACCOUNT);
}

TEST_F(screens_mail, LocksAreBoundedAndALockedLetterIsNotDeleted) {
  net();
  Deliver(eNetMailCategory::LETTER, {Mail(12, "Kim", "{}", true), Mail(11, "Lee", "{}", true), Mail(10, "Park", "{}", true)});
  // Locked in an earlier login: the server keeps it, so the client refuses too.
  dm->MailData().MailListDic()[eNetMailCategory::LETTER]->_mailList[2]->IsLock = true;
  UIPanel_MailMain* w = OpenMailbox();
  ASSERT_TRUE(Click(w->_tglLetterMail.Get()));
  auto lines = Lines(w);
  ASSERT_EQ(lines.size(), 3u);

  ASSERT_TRUE(Click(lines[0]->_btnLock.Get()));
  const auto lock = net().Expect<C2S::sNetSend_MailLockT>(1503);
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->MailUid, 12u);
  EXPECT_TRUE(lock->IsLock);
  // The lock sign appears with the click, before any reply. The flag in the model waits for the
  // server's answer, which is what the test pumps for below.
  EXPECT_TRUE(Shown(lines[0]->_imgLockOn.Get()));
  C2S::sNetRecv_MailLockT locked;
  locked.Result = eNetResultType::SUCCESS;
  locked.MailUid = 12;
  locked.IsLock = true;
  net().Reply(1604, locked);
  ASSERT_TRUE(PumpUntil([&] { return lines[0]->MailInfo()->IsLock; }));
  // The limit is one: the second lock shows the limit dialog and sends nothing.
  ASSERT_TRUE(Click(lines[1]->_btnLock.Get()));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "ERRMSG_MAIL_LOCK_MAX");
  // A refused lock must not light the sign, unlike the accepted one above, which lit it at once.
  EXPECT_FALSE(Shown(lines[1]->_imgLockOn.Get()));
  net().ExpectNothingMore();
  ASSERT_TRUE(PressDialog(1));
  ASSERT_TRUE(PumpUntil([] { return !IsOpen<VORN::UIPopup_Common>(); }));

  // Letter 0 was locked through the server's reply and letter 2 was marked in the model
  // beforehand. Both are refused with a short message, and the delete question is not even asked.
  for (size_t i : {size_t{0}, size_t{2}}) {
    ASSERT_TRUE(Click(lines[i]->_btnReceive.Get()));
    EXPECT_EQ(Strip(), "ERRMSG_LOCK_MAIL_NOT_DELETE") << i;
    EXPECT_FALSE(IsOpen<VORN::UIPopup_Common>());
  }
  net().ExpectNothingMore();
  // The unlocked letter between them is deleted once the player says yes.
  ASSERT_TRUE(Click(lines[1]->_btnReceive.Get()));
  ASSERT_TRUE(ConfirmDialog());
  const auto deleted = net().Expect<C2S::sNetSend_MailDeleteT>(1504);
  ASSERT_TRUE(deleted);
  // This is letter 11. No reply is sent for it, so it is still in the list when everything is
  // deleted below.
  EXPECT_EQ(deleted->MailUid, lines[1]->MailInfo()->Uid);
  // Deleting all sends even with locked letters: the reply names what went.
  ASSERT_TRUE(Click(w->_btnAllDelete.Get()));
  ASSERT_TRUE(ConfirmDialog());
  EXPECT_TRUE(net().Expect<C2S::sNetSend_MailDeleteAllT>(1505));
}

TEST_F(screens_mail, TheLetterChecksInOrderAndClosesOnlyOnTheServersYes) {
  net();
  dm->PossibleMailSendCount = 1;
  // One short of the price of 500. The form does not open, and at exactly 500 it does, so the
  // limit includes the price itself.
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 499);
  Deliver(eNetMailCategory::LETTER, {Mail(1, "Kim", "{}", true)});
  UIPanel_MailMain* w = OpenMailbox();
  ASSERT_TRUE(Click(w->_tglLetterMail.Get()));
  ASSERT_TRUE(Click(w->_btnWriteLetter.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_Mail_Reply>());
  EXPECT_EQ(Strip(), "Need VIS");
  dm->SetCurrencyCount(eNetCurrencyType::VIS, 500);  // exactly the price
  ASSERT_TRUE(Click(w->_btnWriteLetter.Get()));
  ASSERT_TRUE(IsOpen<UIPopup_Mail_Reply>());
  auto* reply = VORN::UIManager::GetWindow<UIPopup_Mail_Reply>();
  EXPECT_EQ(Text(reply->_txtSendMailCount.Get()), "1 / 5");

  // The rows fix the order of the checks by breaking several rules at once. The first has a bad
  // receiver, a bad title and no letters left, and the receiver is reported. The third has a good
  // receiver, and the used-up limit comes before the bad title. In the last row nothing stops the
  // letter.
  struct Row {
    std::string receiver, title, body;
    int32_t left;
    std::string strip;
    bool dialog;
  } rows[] = {
      {"K!m", "**", "x", 0, "ERRMSG_NOT_USE_TEXT", false},
      {"", "t", "x", 0, "ERRMSG_MAIL_TITLE_WORD_UNABLE", false},
      {"Kim", "**", "x", 0, "", true},  // the daily limit before the texts
      {"Kim", "darn", "x", 1, "", false},  // "****" is sent
  };
  for (const Row& r : rows) {
    // Emptied for each row, so the message read below cannot be one from the row before.
    VORN::UISystem_MessagePanel::ShownHistory().clear();
    dm->PossibleMailSendCount = r.left;
    reply->_inputField_Receiver->SetText(r.receiver);
    reply->_inputField_Title->SetText(r.title);
    reply->_inputField_Content->SetText(r.body);
    ASSERT_TRUE(Click(reply->_btnSend.Get()));
    if (!r.strip.empty()) { EXPECT_EQ(Strip(), r.strip) << r.receiver; }
    EXPECT_EQ(IsOpen<VORN::UIPopup_Common>(), r.dialog) << r.receiver;
    // The dialog has to be gone before the next row, or that row would find it still open.
    if (IsOpen<VORN::UIPopup_Common>()) {
      ASSERT_TRUE(PressDialog(1));
      ASSERT_TRUE(PumpUntil([] { return !IsOpen<VORN::UIPopup_Common>(); }));
    }
  }
  auto sent = net().Expect<C2S::sNetSend_MailSendT>(1500);
  ASSERT_TRUE(sent);
  // The word is masked in the message that is sent, and the title also shows that the letter came
  // from the last row. The input field keeps what the player typed, as the check after the refusal
  // confirms.
  EXPECT_EQ(sent->Title.value_or(""), "****");
  EXPECT_TRUE(IsOpen<UIPopup_Mail_Reply>());

  // Refused: the popup and its text stay.
  C2S::sNetRecv_MailSendT no;
  no.Result = eNetResultType::NOT_FOUND_USER_UID;
  net().Reply(1601, no);
  EXPECT_EQ(Strip(), "ERRMSG_MAIL_USER_NOT_FIND");
  EXPECT_TRUE(IsOpen<UIPopup_Mail_Reply>());
  EXPECT_EQ(reply->_inputField_Title->text(), "darn");
  // The last row set the count to 1 and the refusal leaves it there: a letter that was not
  // accepted costs nothing.
  EXPECT_EQ(dm->PossibleMailSendCount, 1);

  // Sends again without typing anything, which works because the popup kept its fields.
  ASSERT_TRUE(Click(reply->_btnSend.Get()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_MailSendT>(1500));
  C2S::sNetRecv_MailSendT yes;
  yes.Result = eNetResultType::SUCCESS;
  net().Reply(1601, yes);
  EXPECT_EQ(Strip(), "MSG_MAIL_SEND_SUCCESS");
  EXPECT_FALSE(IsOpen<UIPopup_Mail_Reply>());
  // The accepted letter is counted when the server agrees: 1 becomes 0.
  EXPECT_EQ(dm->PossibleMailSendCount, 0);
}

}  // namespace
