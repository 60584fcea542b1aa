// The game peers' letters between families: MailSend as a server answers
// it, the price charged in the shop's balance and pushed before the reply,
// and every refusal changing nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "messages/common/Enums_generated.h"
#include "tests/fixtures/peers/set/MailModel.h"
#include "tests/fixtures/peers/set/ShopModel.h"

namespace {

using Json = nlohmann::json;
using R = VORN::eNetResultType;
using vorn::test::FieldAnswer;
using vorn::test::MailModel;
using vorn::test::ShopModel;

// Replies are JSON and hold Result as a plain number, so the enum is cast before the two are
// compared.
int MailCode(R r) { return static_cast<int>(r); }

// Brannoc known, two of three letters sent today, a 6-unit title and 12-unit
// body at most, 1000 VIS a letter.
Json MailTables() {
  Json rows = Json::array();
  // Class template deduction makes each element a pair of const char* and int. The braced list
  // needs one common type, so a limit with a non-int value would not compile here.
  for (const auto& [key, value] : {std::pair{"MAIL_SEND_DAY_SEND_MAX", 3}, std::pair{"MAIL_SEND_TITLE_LIMIT_COUNT", 6},
                                   std::pair{"MAIL_SEND_TEXT_LIMIT_COUNT", 12}, std::pair{"MAIL_SEND_REQUIRE_MONEY", 1000}})
    rows.push_back({{"SYSTEMVALUEKEY", key}, {"TYPE", "INT32"}, {"VALUE", value}});
  return {{"cSystemValueTable", rows}};
}

// The default of 2 against the day's limit of 3 leaves room for exactly one letter; passing 3
// makes the next send fail on the day's count.
MailModel Mailbox(int sentToday = 2) {
  return MailModel(MailModel::Parse({{"families", {"Brannoc"}}, {"sentToday", sentToday}}, MailTables()));
}

// The balance is stored under currency key "103" and read back through MailModel::kVis, so the two
// must mean the same currency.
ShopModel Purse(int64_t vis) {
  return ShopModel(ShopModel::Parse({{"currencies", {{"103", vis}}}}, vorn::test::FieldModel::RoadTables()));
}

// The defaults fit the limits, with 2 of 6 title units and 7 of 12 body units, so a caller can
// spoil one field and leave the others valid.
Json Letter(const std::string& target, const std::string& title = "Hi", const std::string& body = "See you") {
  return {{"Target", target}, {"Title", title}, {"Contents", body}};
}

TEST(MailModelTest, ALetterIsChargedPushedBeforeItsReplyAndCounted) {
  MailModel mail = Mailbox();
  ShopModel shop = Purse(2500);
  EXPECT_EQ(mail.Info().message["SendCount"], 2);
  // One unit past the limit of 12. The same mailbox and purse serve the next letter, so a refusal
  // that charged or counted would upset the 1500 and the 3 expected below.
  const FieldAnswer sent = mail.Send(Letter("Brannoc", "Hello", "At the bridge"), &shop);
  EXPECT_EQ(sent.reply["Result"], MailCode(R::INVALID_STRING_LENGTH)) << "13 units of body";
  const FieldAnswer ok = mail.Send(Letter("Brannoc", "Hello", "Bridge"), &shop);
  ASSERT_EQ(ok.reply["Result"], MailCode(R::SUCCESS)) << ok.refusal;
  EXPECT_EQ(ok.reply["Target"], "Brannoc");
  // ASSERT rather than EXPECT, because the next line indexes the first push.
  ASSERT_EQ(ok.pushes.size(), 1u);
  EXPECT_EQ(ok.pushes[0].name, "NtfyUpdateCurrency");
  // 2500 less the price of one letter, 1000; the refused letter took nothing.
  EXPECT_EQ(shop.Currency(MailModel::kVis), 1500);
  ASSERT_EQ(mail.sent().size(), 1u);
  EXPECT_EQ(mail.sent()[0].contents, "Bridge");
  EXPECT_EQ(mail.Info().message["SendCount"], 3);
}

// Apart from the number sent as Target, rows start from a valid letter, purse and count and break
// one rule, so the expected code points at that rule.
TEST(MailModelTest, LettersAServerRefusesChangeNothing) {
  struct Row {
    const char* what;
    Json letter;
    int sentToday;
    int64_t vis;
    R result;
  };
  // The emoji title has 3 + 2 + 2 = 7 units against a limit of 6, but just 5 code points. Counting
  // code points would let it through, which is what the row guards. A Target that is a number is
  // answered like an empty one.
  const Row rows[] = {
      {"no receiver", Letter(""), 0, 5000, R::MAIL_TAKE_NAME_EMPTY},
      {"an unknown receiver", Letter("Nobody"), 0, 5000, R::NOT_FOUND_USER_UID},
      {"no title", Letter("Brannoc", ""), 0, 5000, R::MAIL_TITLE_EMPTY},
      {"no body", Letter("Brannoc", "Hi", ""), 0, 5000, R::MAIL_CONTENTS_EMPTY},
      // Each emoji is a surrogate pair: 3 + 2 + 2 units.
      {"a title past its units", Letter("Brannoc", "Hi \xF0\x9F\x98\x80\xF0\x9F\x98\x80"), 0, 5000,
       R::INVALID_STRING_LENGTH},
      {"the day's letters sent", Letter("Brannoc"), 3, 5000, R::MAIL_SEND_DAY_MAX},
      {"short of the price", Letter("Brannoc"), 0, 999, R::MAIL_SEND_MONEY_LACK},
      {"no text where text goes", {{"Target", 7}, {"Title", "Hi"}, {"Contents", "x"}}, 0, 5000,
       R::MAIL_TAKE_NAME_EMPTY},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Fresh models for every row, so nothing carries over from one refusal to the next.
    MailModel mail = Mailbox(r.sentToday);
    ShopModel shop = Purse(r.vis);
    const FieldAnswer a = mail.Send(r.letter, &shop);
    EXPECT_EQ(a.reply["Result"], MailCode(r.result));
    EXPECT_FALSE(a.refusal.empty());
    EXPECT_TRUE(a.pushes.empty());
    EXPECT_EQ(shop.Currency(MailModel::kVis), r.vis);
    EXPECT_TRUE(mail.sent().empty());
    EXPECT_EQ(mail.Info().message["SendCount"], r.sentToday);
  }
  // Two letters sent and a valid letter leave the null shop as the one reason to refuse: a missing
  // purse counts as too little money.
  MailModel mail = Mailbox();
  EXPECT_EQ(mail.Send(Letter("Brannoc"), nullptr).reply["Result"], MailCode(R::MAIL_SEND_MONEY_LACK)) << "no purse";
  EXPECT_THROW(MailModel::Parse({{"families", {""}}}, Json::object()), std::runtime_error);
}

}  // namespace
