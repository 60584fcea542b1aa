/*
 * Checks the INI reader and writer from the text level down to single values. Files are loaded
 * from fixtures, literals or disk, changed through sections and values, and compared with the
 * exact text that GetContents or Save produces. Section tests set the unordered mode, where keys
 * follow the slots of a map, against the ordered mode, which allows access by position. Value
 * tests replay recorded conversions. Names of sections and keys are matched without regard to case
 * unless a section brings its own comparer.
 */
#include "framework/IniFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Exceptions.h"
#include "tests/support/Fixtures.h"

using vorn::test::SplitTabs;

namespace {

using vorn::test::FixtureLines;
using vorn::test::ReadFixture;

IniFile LoadFixture(const std::string& name, bool ordered = false) {
  IniFile file;
  file.LoadFromText(ReadFixture("framework/ini/" + name), ordered);
  return file;
}

// Turns the escapes of the vector file back into characters. The fields there are separated by
// tabs and lines, so an input that holds a tab or a line end has to be escaped. Any other escaped
// character stands for itself, so a doubled backslash gives one, and a lone backslash at the end
// is kept.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 't') {
      out += '\t';
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 'u') {
      const auto cp = static_cast<uint32_t>(std::stoul(s.substr(i + 1, 4), nullptr, 16));
      // Leaves i on the last hex digit; the loop header then steps past it.
      i += 4;
      // Writes the code point as UTF-8 in one, two or three bytes. For 00E9 the middle branch
      // gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
      if (cp < 0x80) {
        out += static_cast<char>(cp);
      } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

TEST(IniFile, ReadsTheMainExample) {
  IniFile file;
  file.LoadFromText("[ Main ]\na = 1\nb= x \n; a = 99\n");
  ASSERT_TRUE(file.ContainsSection("Main"));
  IniSection& main = file["Main"];
  EXPECT_EQ(main.Count(), 2);
  // Keys and section names are trimmed when read, but the stored value keeps its spaces. GetString
  // and ToInt deal with them later.
  EXPECT_EQ(main["a"].Value, " 1");
  EXPECT_EQ(main["b"].Value, " x ");
  EXPECT_EQ(main["b"].GetString(), "x");
  EXPECT_EQ(main["a"].ToInt(), 1);
  EXPECT_FALSE(main.ContainsKey("; a"));
}

TEST(IniFile, GoldenMixedFile) {
  IniFile file = LoadFixture("mixed.ini");
  // The keys come in file order and include the section without entries, which is left out only
  // when saving.
  EXPECT_EQ(file.Keys(), (std::vector<std::string>{"Main", "Other", "Empty", "Tail"}));
  ASSERT_EQ(file.Values().size(), 4u);
  EXPECT_EQ(file.Values()[1]->Count(), 1);
  EXPECT_EQ(file["MAIN"]["A"].Value, "dup");  // names match in any case
  EXPECT_EQ(file["main"][""].Value, "blank key");
  EXPECT_FALSE(file["Main"].ContainsKey("orphan"));
  EXPECT_EQ(file["Main"]["c"].GetString(), "quoted");
  // The first flag allows quotes to be taken off, the second keeps the spaces inside. With neither
  // change, as in the next check, the quotes stay.
  EXPECT_EQ(file["Main"]["c"].GetString(true, true), "  quoted  ");
  EXPECT_EQ(file["Main"]["c"].GetString(false), "\"  quoted  \"");
  EXPECT_EQ(file["Main"]["last"].GetString(), "\"");  // a lone quote is no quoting
  EXPECT_EQ(file["Tail"]["z"].Value, "");
  EXPECT_EQ(file.GetContents(), ReadFixture("framework/ini/mixed.saved.ini"));
  // Sections without entries are dropped on saving unless this flag is set, so the same file has
  // two expected outputs.
  file.SaveEmptySections = true;
  EXPECT_EQ(file.GetContents(), ReadFixture("framework/ini/mixed.saved-empty.ini"));
}

TEST(IniFile, OrderedAndUnorderedSectionsDifferAfterARemoval) {
  for (bool ordered : {false, true}) {
    IniFile file = LoadFixture("mixed.ini", ordered);
    IniSection& main = file["Main"];
    EXPECT_EQ(main.Ordered(), ordered);
    // The removal frees a slot in the map. Unordered, the new key takes that slot and is written
    // in its place; ordered, it goes to the end.
    EXPECT_TRUE(main.Remove("B"));
    main.Set("new", "1");
    EXPECT_EQ(file.GetContents(),
              ReadFixture(ordered ? "framework/ini/mixed.edited-ordered.ini" : "framework/ini/mixed.edited-unordered.ini"))
        << ordered;
  }
}

TEST(IniFile, LaterHeaderReplacesSectionInItsPlace) {
  IniFile file = LoadFixture("replace.ini");
  EXPECT_EQ(file.Count(), 2);
  // The second header starts an empty section and does not merge with the first, so the earlier
  // key is gone.
  EXPECT_FALSE(file["a"].ContainsKey("x"));
  EXPECT_EQ(file.GetContents(), ReadFixture("framework/ini/replace.saved.ini"));
}

TEST(IniFile, ReadsUtf16WithByteOrderMark) {
  IniFile file = LoadFixture("utf16le.ini");
  // The text is held as UTF-8 in memory whatever the encoding of the source, hence two bytes for
  // each accented letter.
  EXPECT_EQ(file["S"]["name"].Value, "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(file.GetContents(), ReadFixture("framework/ini/utf16le.saved.ini"));
}

TEST(IniFile, LineEndsOfEveryKind) {
  // The last text mixes all three line ends. Comparing with exactly "1" shows that no carriage
  // return is left in the value.
  for (const char* text : {"[S]\na=1\nb=2\n", "[S]\r\na=1\r\nb=2\r\n", "[S]\ra=1\rb=2", "[S]\r\na=1\rb=2\n"}) {
    IniFile file;
    file.LoadFromText(text);
    EXPECT_EQ(file["S"]["a"].Value, "1") << text;
    EXPECT_EQ(file["S"]["b"].Value, "2") << text;
    EXPECT_EQ(file["S"].Count(), 2);
  }
}

TEST(IniFile, InvalidUtf8NeverFails) {
  IniFile file;
  // The length covers the whole literal, 15 bytes. The z is no hex digit and so ends the escape
  // before it.
  file.LoadFromText(std::string("[S]\nk=\xFF\xFE\x80z\n[\xC0]\n", 15));
  // Each of the three bad bytes becomes its own replacement character, which is EF BF BD in UTF-8.
  EXPECT_EQ(file["S"]["k"].Value, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz");
}

TEST(IniFile, MissingSectionByIndexerIsCreated) {
  IniFile file;
  // Reading through the indexer is enough to create the section, so a lookup that must not change
  // the file should use ContainsSection.
  EXPECT_EQ(file["Ghost"].Count(), 0);
  EXPECT_TRUE(file.ContainsSection("ghost"));
  EXPECT_EQ(file.GetContents(), "");
  file.SaveEmptySections = true;
  EXPECT_EQ(file.GetContents(), "[Ghost]\n\n");
}

TEST(IniFile, NullValueWritesNothingAfterEquals) {
  IniFile file;
  file["S"].Set("k", IniValue(nullptr));
  file["S"].Set("n", 7);
  file["S"].Set("f", 1.5f);
  file["S"].Set("t", true);
  // There are no spaces around the equals sign, booleans are written with a capital letter, and a
  // blank line ends each section.
  EXPECT_EQ(file.GetContents(), "[S]\nk=\nn=7\nf=1.5\nt=True\n\n");
}

TEST(IniFile, AddFailsOnExistingNameAndWriteCopiesForeignComparer) {
  // A case-sensitive comparer. Texts it calls equal also have equal hashes, as a hash map needs.
  struct Ordinal final : IniStringComparer {
    bool Equals(std::string_view a, std::string_view b) const override { return a == b; }
    size_t GetHashCode(std::string_view t) const override { return std::hash<std::string_view>()(t); }
  };
  IniFile file;
  file.Add("S", true);
  // "s" and "S" are one name, so Add refuses it whether or not the case matches.
  EXPECT_THROW(file.Add("s"), runtime::ArgumentException);
  EXPECT_THROW(file.Add("S", IniValuePairs{}), runtime::ArgumentException);

  IniSection foreign(std::make_shared<Ordinal>());
  foreign.SetOrdered(true);
  foreign.Set("Key", "v");
  file.Set("F", foreign);
  IniSection& stored = file["F"];
  // A section with a foreign comparer is copied into a new one that uses the comparer of the file.
  // The entries survive, but the ordered flag does not.
  EXPECT_EQ(stored.Comparer(), IniFile::DefaultComparer());
  EXPECT_FALSE(stored.Ordered());
  EXPECT_EQ(stored["KEY"].Value, "v");

  IniSection same;  // default comparer: kept as it is, order included
  same.SetOrdered(true);
  file.Add("G", same);
  EXPECT_TRUE(file["G"].Ordered());

  // The final argument makes the section ordered, so the keys stay as given and are not sorted.
  IniSection& fromPairs = file.Add("P", IniValuePairs{{"b", "2"}, {"a", "1"}}, true);
  EXPECT_EQ(fromPairs.Keys(), (std::vector<std::string>{"b", "a"}));
}

TEST(IniFile, LoadCreatesMissingFileAndSaveRoundTrips) {
  // The process id keeps test runs that happen at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("ini_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "new.ini").string();
  std::filesystem::remove(path);
  IniFile file;
  // Loading a path that does not exist creates an empty file there.
  file.Load(path);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(file.Count(), 0);

  file["S"].Set("k", "v");
  file.Save(path);
  // CreateNew refuses a file that exists, and Truncate refuses one that does not.
  EXPECT_THROW(file.Save(path, IniFileMode::CreateNew), std::runtime_error);
  EXPECT_THROW(file.Save((dir / "missing.ini").string(), IniFileMode::Truncate), std::runtime_error);
  IniFile back;
  back.Load(path, true);
  EXPECT_EQ(back["S"]["k"].Value, "v");
  EXPECT_TRUE(back["S"].Ordered());
  // Read in binary mode, so the comparison sees the bytes as they are on disk.
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "[S]\nk=v\n\n");  // no byte-order mark
  std::filesystem::remove_all(dir);
}

TEST(IniFile, FileSystemErrorsReachTheCaller) {
  const auto dir = std::filesystem::temp_directory_path() / ("ini_errors_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.ini");
  IniFile file;
  file["S"].Set("k", "v");
  // A folder opens as a stream on this platform and reads as nothing.
  EXPECT_THROW(file.Load((dir / "folder.ini").string()), std::runtime_error);
  // The failed load has left the earlier contents in place.
  EXPECT_EQ(file["S"]["k"].Value, "v");
  EXPECT_THROW(file.Load((dir / "no" / "such.ini").string()), std::runtime_error);
  EXPECT_THROW(file.Save((dir / "folder.ini").string()), std::runtime_error);
  EXPECT_THROW(file.Save((dir / "no" / "such.ini").string()), std::runtime_error);
  // This device opens normally but fails on writing, so the case covers errors that appear only
  // once data is sent. It does not exist on all systems.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_THROW(file.Save("/dev/full", IniFileMode::Truncate), std::runtime_error);
  }
  std::filesystem::remove_all(dir);
}

TEST(IniValue, TypedReadingsMatchTheRuntime) {
  for (const std::string& line : FixtureLines("reference/framework/ini_parse_vectors.txt")) {
    const auto parts = SplitTabs(line);
    // The fields are the escaped text, then the expected bool, int and double readings, with "-"
    // where the conversion must fail.
    ASSERT_EQ(parts.size(), 4u) << line;
    const IniValue value(Unescape(parts[0]));
    bool b = false;
    EXPECT_EQ(value.TryConvertBool(b) ? (b ? "True" : "False") : "-", parts[1]) << parts[0];
    int32_t i = 0;
    EXPECT_EQ(value.TryConvertInt(i) ? std::to_string(i) : "-", parts[2]) << parts[0];
    double d = 0;
    const bool ok = value.TryConvertDouble(d);
    if (parts[3] == "-") {
      EXPECT_FALSE(ok) << parts[0];
    } else if (parts[3] == "NaN") {
      EXPECT_TRUE(ok && std::isnan(d)) << parts[0];
    } else {
      ASSERT_TRUE(ok) << parts[0];
      // The fixture's words for infinity are mapped by hand; other results are parsed and must
      // match exactly.
      const double expected = parts[3] == "Infinity" ? INFINITY
                              : parts[3] == "-Infinity" ? -INFINITY
                                                        : std::strtod(parts[3].c_str(), nullptr);
      EXPECT_EQ(d, expected) << parts[0];
    }
  }
}

TEST(IniValue, DefaultsAndText) {
  EXPECT_FALSE(IniValue::Default.Value.has_value());
  EXPECT_EQ(IniValue::Default.GetString(), "");
  // The argument is a fallback, returned when there is no value or when the text cannot be
  // converted.
  EXPECT_EQ(IniValue::Default.ToInt(-3), -3);
  EXPECT_TRUE(IniValue::Default.ToBool(true));
  EXPECT_EQ(IniValue("yes").ToBool(true), true);
  // A digit is not accepted as a boolean, so the fallback of false comes back.
  EXPECT_EQ(IniValue("1").ToBool(), false);
  // Neither a hex prefix nor a thousands separator is accepted for an integer, so both lines
  // return the fallback.
  EXPECT_EQ(IniValue("0x10").ToInt(5), 5);
  EXPECT_EQ(IniValue("1,000").ToInt(5), 5);
  EXPECT_EQ(IniValue("1e3").ToDouble(), 1000.0);
  EXPECT_EQ(IniValue(" \"  in  \" ").GetString(true, false), "in");
  // Quotes are removed only as a pair. One character cannot be both the opening and the closing
  // quote, while two of them give an empty text.
  EXPECT_EQ(IniValue("\"").GetString(), "\"");
  EXPECT_EQ(IniValue("\"\"").GetString(), "");
  EXPECT_EQ(IniValue("  a  ").GetString(true, true), "  a  ");
  // An 8-bit integer is written as a number, not as a character.
  EXPECT_EQ(IniValue(int8_t{-5}).Value, "-5");
  EXPECT_EQ(IniValue(uint32_t{4000000000u}).Value, "4000000000");
  EXPECT_EQ(IniValue(false).Value, "False");
  EXPECT_EQ(IniValue(0.1).Value, "0.1");
}

TEST(IniSection, UnorderedSectionRefusesOrderedOperations) {
  IniSection s;
  s.Set("a", "1");
  const IniValuePairs pairs{{"x", "1"}};
  // Pairs a call with its full message, because the message names the exact overload that was
  // refused.
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const std::vector<Case> cases{
      {[&] { s.IndexOf("a"); }, "Cannot call IndexOf(string) on IniSection: section was not ordered."},
      {[&] { s.IndexOf("a", 0); }, "Cannot call IndexOf(string, int) on IniSection: section was not ordered."},
      {[&] { s.IndexOf("a", 0, 1); }, "Cannot call IndexOf(string, int, int) on IniSection: section was not ordered."},
      {[&] { s.LastIndexOf("a"); }, "Cannot call LastIndexOf(string) on IniSection: section was not ordered."},
      {[&] { s.LastIndexOf("a", 0); }, "Cannot call LastIndexOf(string, int) on IniSection: section was not ordered."},
      {[&] { s.LastIndexOf("a", 0, 1); },
       "Cannot call LastIndexOf(string, int, int) on IniSection: section was not ordered."},
      {[&] { s.Insert(0, "b", "2"); }, "Cannot call Insert(int, string, IniValue) on IniSection: section was not ordered."},
      {[&] { s.InsertRange(0, pairs); },
       "Cannot call InsertRange(int, IEnumerable<KeyValuePair<string, IniValue>>) on IniSection: section was not "
       "ordered."},
      {[&] { s.RemoveAt(0); }, "Cannot call RemoveAt(int) on IniSection: section was not ordered."},
      {[&] { s.RemoveRange(0, 1); }, "Cannot call RemoveRange(int, int) on IniSection: section was not ordered."},
      {[&] { s.Reverse(); }, "Cannot call Reverse() on IniSection: section was not ordered."},
      {[&] { s.Reverse(0, 1); }, "Cannot call Reverse(int, int) on IniSection: section was not ordered."},
      {[&] { s.GetOrderedValues(); }, "Cannot call GetOrderedValues() on IniSection: section was not ordered."},
      {[&] { s.At(0); }, "Cannot index IniSection using integer key: section was not ordered."},
      {[&] { s.SetAt(0, "v"); }, "Cannot index IniSection using integer key: section was not ordered."},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Reached only when the call returned normally, which would otherwise go unnoticed.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const runtime::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // None of the refused calls has added or removed a key.
  EXPECT_EQ(s.Count(), 1);
}

TEST(IniSection, OrderedOperationsAndTheirBounds) {
  IniSection s;
  s.Set("a", "1");
  s.Set("b", "2");
  // Switching the order on takes over the keys already present, so a and b come before c.
  s.SetOrdered(true);
  s.Set("c", "3");
  s.Insert(0, "z", "0");
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"z", "a", "b", "c"}));
  s.Insert(4, "end", "9");  // index may equal the count
  EXPECT_EQ(s.IndexOf("END"), 4);
  // The search starts at position 2, and "a" stands at 1.
  EXPECT_EQ(s.IndexOf("a", 2), -1);
  // Start 1 and count 2 cover the positions 1 and 2, and the result is counted from the start of
  // the section, not of the range.
  EXPECT_EQ(s.IndexOf("b", 1, 2), 2);
  EXPECT_EQ(s.LastIndexOf("z", 0, 1), 0);
  // The index is where the searched part begins, running to the end, so "z" at position 0 lies
  // outside it. It is not a point to search backwards from.
  EXPECT_EQ(s.LastIndexOf("z", 1), -1);
  EXPECT_EQ(s.At(3).Value, "3");
  s.SetAt(3, "33");
  EXPECT_EQ(s["c"].Value, "33");
  // Turns round the three keys from position 1 on: a, b, c become c, b, a, while both ends stay.
  s.Reverse(1, 3);
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"z", "c", "b", "a", "end"}));
  // Takes out c and b, both from the order and from the lookup by name.
  s.RemoveRange(1, 2);
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"z", "a", "end"}));
  EXPECT_FALSE(s.ContainsKey("b"));
  s.InsertRange(1, IniValuePairs{{"p", "P"}, {"q", "Q"}});
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"z", "p", "q", "a", "end"}));
  std::vector<std::string> ordered;
  for (const auto& v : s.GetOrderedValues()) ordered.push_back(v.ToString());
  EXPECT_EQ(ordered, (std::vector<std::string>{"0", "P", "Q", "1", "9"}));
  std::vector<std::string> mapOrder;
  for (const auto& v : s.Values()) mapOrder.push_back(v.ToString());
  // Values follows the map, whose order depends on freed slots, so only the number is checked.
  EXPECT_EQ(mapOrder.size(), 5u);
  s.Reverse();
  EXPECT_EQ(s.Keys().front(), "end");
  EXPECT_THROW(s.Insert(0, "A", "dup"), runtime::ArgumentException);  // "a" exists

  const std::string index = "Index must be within the bounds.\nParameter name: index";
  const std::string count = "Count cannot be less than zero.\nParameter name: count";
  const std::string range =
      "Index and count were out of bounds for the array or count is greater than the number of elements from index to "
      "the end of the source collection.";
  const std::string null = "Value cannot be null.\nParameter name: collection";
  struct Case {
    std::function<void()> call;
    // A reference, so the texts above have to outlive the table.
    const std::string& message;
  };
  // The section holds five keys here, so n is the first position past the end. Insert accepts n,
  // while At and RemoveAt do not.
  const int n = s.Count();
  const std::vector<Case> cases{
      {[&] { s.RemoveAt(n); }, index},        {[&] { s.RemoveAt(-1); }, index},
      {[&] { s.At(n); }, index},              {[&] { s.SetAt(-1, "x"); }, index},
      {[&] { s.Insert(n + 1, "k", "v"); }, index}, {[&] { s.Insert(-1, "k", "v"); }, index},
      {[&] { s.IndexOf("a", n + 1); }, index}, {[&] { s.IndexOf("a", 0, -1); }, count},
      {[&] { s.IndexOf("a", 1, n); }, range}, {[&] { s.LastIndexOf("a", -1, 1); }, index},
      {[&] { s.RemoveRange(0, -2); }, count}, {[&] { s.RemoveRange(n - 1, 2); }, range},
      {[&] { s.Reverse(2, n); }, range},      {[&] { s.InsertRange(0, nullptr); }, null},
      {[&] { s.InsertRange(n + 1, IniValuePairs{}); }, index},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const runtime::ArgumentException& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // A failed call must leave the section as it was, with no part of a range applied.
  EXPECT_EQ(s.Count(), n);
  EXPECT_EQ(s.IndexOf("a", n, 0), -1);  // an empty range at the end is fine
}

TEST(IniSection, OrderedFlagAndClear) {
  IniSection s;
  s.Set("a", "1");
  s.Set("b", "2");
  s.Remove("a");
  s.Set("c", "3");  // takes a's freed slot in the map
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"c", "b"}));
  // Takes the order the map has at this moment, not the order in which the keys were first set.
  s.SetOrdered(true);
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"c", "b"}));
  s.Set("B", "22");  // existing key keeps its place
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"c", "b"}));
  s.Clear();
  EXPECT_EQ(s.Keys().size(), 0u);
  s.Add("x", "1");
  // The refused Add must not leave a second entry in the order list, which the next check would
  // show.
  EXPECT_THROW(s.Add("X", "2"), runtime::ArgumentException);
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"x"}));
  s.SetOrdered(false);
  EXPECT_FALSE(s.Ordered());
  // Reading a missing key gives a value without text rather than an exception.
  EXPECT_EQ(s["missing"].Value, std::nullopt);
}
