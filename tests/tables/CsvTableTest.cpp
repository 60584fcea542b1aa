/*
 * Drives the CSV table base class through small table classes whose SetRecord turns the cells of
 * one line into a record. Parse splits the text, skips the header, hands each data line to
 * SetRecord and files the result under its KEY; the tests then look at the records, the diagnostic
 * text and the log. The column readers are static, so they are also called without a table, in
 * which case a malformed cell is not logged. Another test compares the number readers with a
 * fixture of expected results.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <sstream>

#include "TableTestSupport.h"
#include "engine/Log.h"
#include "tests/support/Fixtures.h"
#include "tables/CsvTable.h"

namespace {

// The key is whatever ID holds after SetRecord, so a line whose first cell reads as 0 is filed
// under key 0.
struct Row : Arvelin::TableRecordBase<int32_t> {
  int32_t ID = 0;
  std::string NAME;
  int32_t KEY() const { return ID; }
};

class Rows final : public Arvelin::cCsvIntKeyTable<Row> {
 public:
  Rows() : cCsvIntKeyTable("Rows") {}
  // One entry per data line handed over, giving its number of cells. Loads do not empty it, so a
  // test clears it before the load it wants to measure.
  std::vector<size_t> widths;
  void SetRecord(RecordPtr& record_, std::span<const std::string> args_) override {
    widths.push_back(args_.size());
    // Stands in for a row that cannot be read. Parse turns the exception into a false result and a
    // diagnostic.
    if (args_[0] == "bad") throw std::runtime_error("bad row");
    record_->ID = ParseInt(args_[0]);
    // A line may have a single cell, as in "ID\r\n9", so the second one is read only when it
    // exists.
    record_->NAME = args_.size() > 1 ? ParseString(args_[1], true) : "";
  }
};

// Leaves SetRecord to the base class, under which a header loads but a data line makes Parse fail.
class NoSetRecord final : public Arvelin::cCsvIntKeyTable<Row> {
 public:
  NoSetRecord() : cCsvIntKeyTable("NoSetRecord") {}
};

bool Parse(Arvelin::cBaseTable& t, std::string_view text) { return t.Parse(tabletest::Text(text)); }

TEST(CsvTable, LinesSplitOnCrLfOnlyAndEndAtAnEmptyLine) {
  Rows t;
  EXPECT_TRUE(Parse(t, "ID,NAME\n1,a\n2,b"));  // one line: header only
  EXPECT_EQ(t.Count(), 0);
  EXPECT_TRUE(Parse(t, "ID,NAME\r\n"));
  EXPECT_EQ(t.Count(), 0);
  // The empty line after "1,a" ends the table, so "2,b" is never read. Each load replaces the rows
  // of the one before, so the count is 1 and does not add up.
  EXPECT_TRUE(Parse(t, "ID,NAME\r\n1,a\r\n\r\n2,b\r\n"));
  EXPECT_EQ(t.Count(), 1);
  // Here the line between two CR LF pairs holds a lone LF, and it ends the table just as an empty
  // one does.
  EXPECT_TRUE(Parse(t, "ID,NAME\r\n1,a\r\n\n\r\n2,b"));
  EXPECT_EQ(t.Count(), 1);
  t.widths.clear();
  EXPECT_TRUE(Parse(t, "ID,NAME\r\n,,\r\n3,c"));  // commas only do not end the table
  // The line ",," still has three cells, all empty. Its ID reads as 0, hence the row under key 0
  // below.
  EXPECT_EQ(t.widths, (std::vector<size_t>{3, 2}));
  EXPECT_TRUE(t.ContainsKey(0));
  EXPECT_TRUE(t.ContainsKey(3));
}

TEST(CsvTable, FirstRowOfAKeyStaysAndAnErrorStopsAtItsLine) {
  Rows t;
  EXPECT_TRUE(Parse(t, "ID,NAME\r\n1,first\r\n1,second"));
  // A repeated key is not an error: Parse returns true and the later row is dropped.
  EXPECT_EQ(t.GetRecord(1)->NAME, "first");
  EXPECT_FALSE(Parse(t, "ID,NAME\r\n1,a\r\n2,b\r\n3,c\r\nbad,x\r\n6,f"));
  // The rows before the failing line stay in the table, while "6,f" after it is never reached.
  EXPECT_EQ(t.Count(), 3);
  EXPECT_EQ(t.LastDiagnostic(), "SYS:[CSV테이블] Rows (line: 5) : bad row (bad,x)");
  // An empty text keeps what the table holds; the next text empties it first.
  EXPECT_FALSE(Parse(t, ""));
  EXPECT_EQ(t.Count(), 3);
  EXPECT_TRUE(Parse(t, "ID\r\n9"));
  EXPECT_EQ(t.Count(), 1);
  NoSetRecord n;
  EXPECT_FALSE(Parse(n, "ID\r\n1"));
  EXPECT_EQ(n.Count(), 0);
  EXPECT_TRUE(Parse(n, "ID"));
}

TEST(CsvTable, ColumnReaders) {
  using T = Arvelin::cCsvTable<int32_t, Row>;
  // The tag spellings are matched one by one: <COMMA> and <Comma> become commas, but <comma> stays
  // as text. With false as the second argument nothing is replaced.
  EXPECT_EQ(T::ParseString("a<BR>b<COMMA>c<Comma>d<comma>", true), "a\nb,c,d<comma>");
  EXPECT_EQ(T::ParseString("a<BR>", false), "a<BR>");
  struct Case {
    const char* text;
    bool value;
  };
  // Only "1" and "true" count as true, with case and outer blanks ignored. Other numbers such as
  // "2" are false.
  for (const Case& c : {Case{"1", true}, Case{"TRUE", true}, Case{" tRuE ", true}, Case{"0", false},
                        Case{"FALSE", false}, Case{"false", false}, Case{"", false}, Case{"yes", false},
                        Case{"2", false}})
    EXPECT_EQ(T::ParseBool(c.text), c.value) << c.text;
  EXPECT_EQ(T::ParseByte("255"), 255);
  EXPECT_EQ(T::ParseByte("256"), 0);
  // Out of range gives 0 and does not wrap, since wrapping -1 would give 255.
  EXPECT_EQ(T::ParseByte("-1"), 0);
  EXPECT_EQ(T::ParseInt(" -42 "), -42);
  EXPECT_EQ(T::ParseInt("12a"), 0);
  EXPECT_EQ(T::ParseInt("2147483648"), 0);
  EXPECT_EQ(T::ParseLong("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(T::ParseFloat("1,234.5"), 1234.5f);
  EXPECT_EQ(T::ParseFloat("x"), 0.0f);
}

struct NumberRow : Arvelin::TableRecordBase<int32_t> {
  int32_t ID = 0;
  // The defaults of F, L and B differ from 0, so a 0 found after a load was written by a reader
  // and is not left over.
  float F = -1;
  int64_t L = -1;
  uint8_t B = 1;
  int32_t KEY() const { return ID; }
};

class NumberRows final : public Arvelin::cCsvIntKeyTable<NumberRow> {
 public:
  NumberRows() : cCsvIntKeyTable("NumberRows") {}
  void SetRecord(RecordPtr& record_, std::span<const std::string> args_) override {
    record_->ID = ParseInt(args_[0]);
    record_->F = ParseFloat(args_[1]);
    record_->L = ParseLong(args_[2]);
    record_->B = ParseByte(args_[3]);
  }
};

// A cell no reader can read still reads 0, and each load names the table,
// the line and the column of the first such cell once; blank cells and
// numbers too small to hold are no fault.
TEST(CsvTable, MalformedNumberCellsReadZeroAndEachLoadNamesTheFirst) {
  NumberRows t;
  engine::LogCapture log;
  ASSERT_TRUE(Parse(t, "ID,F,L,B\r\n1,inf,5,7\r\n2,1.5,+-5,300\r\n3, ,,\r\n4,1e-50,-0,0"));
  struct Want {
    int32_t id;
    float f;
    int64_t l;
    uint8_t b;
  };
  for (const Want& w : {Want{1, 0.0f, 5, 7}, Want{2, 1.5f, 0, 0}, Want{3, 0.0f, 0, 0}, Want{4, 0.0f, 0, 0}}) {
    const auto r = t.GetRecord(w.id);
    ASSERT_TRUE(r) << w.id;
    EXPECT_EQ(r->F, w.f) << w.id;
    EXPECT_EQ(r->L, w.l) << w.id;
    EXPECT_EQ(r->B, w.b) << w.id;
  }
  ASSERT_EQ(log.Count(engine::LogType::Error, "CSV table NumberRows"), 1u);
  EXPECT_TRUE(log.Contains("NumberRows: 3 cells are no number and read as 0, the first at line 2, column 2: \"inf\""))
      << log.entries()[0].message;

  // A new load starts a new count. The bad cell is the ID this time, so the row lands under key 0,
  // and the message uses its singular wording.
  ASSERT_TRUE(Parse(t, "ID,F,L,B\r\n+-5,2,3,4"));
  EXPECT_EQ(t.GetRecord(0)->F, 2.0f);
  EXPECT_EQ(log.Count(engine::LogType::Error, "CSV table NumberRows"), 2u);
  EXPECT_TRUE(log.Contains("1 cell is no number and reads as 0, at line 2, column 1: \"+-5\""));
  ASSERT_TRUE(Parse(t, "ID,F,L,B\r\n6,1.5,5,5"));
  // Outside a load nobody is told.
  EXPECT_EQ(NumberRows::ParseFloat("1.5,5"), 0.0f);
  // Still two entries: neither the load without bad cells nor the direct reader call added one.
  EXPECT_EQ(log.entries().size(), 2u);
}

// The number readers against the runtime's default parses, as Mono gives them.
TEST(CsvTable, NumberReadersMatchTheRuntime) {
  using T = Arvelin::cCsvTable<int32_t, Row>;
  const auto lines = vorn::test::FixtureLines("reference/numbers/parse_vectors.txt");
  // Guards against a missing or cut-down fixture, with which the loop would pass having checked
  // little or nothing.
  ASSERT_GT(lines.size(), 50u);
  for (const std::string& line : lines) {
    // The last arrow is the separator, so an input text may contain " => " itself.
    const size_t arrow = line.rfind(" => ");
    ASSERT_NE(arrow, std::string::npos) << line;
    std::string text = line.substr(0, arrow);
    if (text == "<none>") text.clear();
    // Blanks and tabs are written as \s and \t in the fixture. Neither replacement contains its
    // own escape, so the inner loop comes to an end.
    for (auto [from, to] : {std::pair<std::string, std::string>{"\\s", " "}, {"\\t", "\t"}}) {
      for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    }
    std::istringstream want(line.substr(arrow + 4));
    // Held as an int because a stream would read a uint8_t as a single character and not as a
    // number.
    int byteValue = 0;
    int32_t intValue = 0;
    int64_t longValue = 0;
    std::string floatBits;
    want >> byteValue >> intValue >> longValue >> floatBits;
    EXPECT_EQ(T::ParseByte(text), byteValue) << line;
    EXPECT_EQ(T::ParseInt(text), intValue) << line;
    EXPECT_EQ(T::ParseLong(text), longValue) << line;
    char bits[9];
    // Floats are compared as eight hex digits of their bits, since == would treat -0 and 0 as
    // equal and a NaN as different from itself.
    std::snprintf(bits, sizeof bits, "%08x", std::bit_cast<uint32_t>(T::ParseFloat(text)));
    EXPECT_EQ(bits, floatBits) << line;
  }
}

}  // namespace

namespace {

TEST(CsvTable, ParseEnumMatchesNamesExactlyAndLogsNothing) {
  using G = VORN::eNetGradeType;
  const struct {
    const char* text;
    G want;
  } cases[] = {{"EPIC", G::EPIC}, {"MYTHIC", G::MYTHIC}, {"", G::NONE}, {"epic", G::NONE},
               {"Epic", G::NONE}, {"EPIC ", G::NONE}, {"UNKNOWN", G::NONE}, {"4", G::NONE}};
  engine::LogCapture log;
  for (const auto& c : cases) {
    // The flag makes no difference to the result or to the log, so each text is tried with both
    // values.
    for (bool isLogError : {true, false}) {
      EXPECT_EQ(Rows::ParseEnum<G>(c.text, isLogError), c.want) << '"' << c.text << '"';
    }
  }
  // A type that is no enumeration gives its zero value.
  EXPECT_EQ(Rows::ParseEnum<int32_t>("EPIC", true), 0);
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
