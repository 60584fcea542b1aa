// The string table's text builders, the one-language forms of the string
// tables, and the look-ups that localise through them.
#include <string>

#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "tables/DictionaryTableImpl.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "tables/ext/LocalizedText.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cServerNameTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cWebUrlTable.h"

namespace VORN {

namespace {

// Writes the row count, then for each row the key and, if the language has a column, its text.
// cClientStringTable::Deserializes picks one or two fields by the same column test, so both sides
// must be given the same language.
template <class TTable>
void WriteOneLanguage(const TTable& table, eLanguageType language, runtime::BinaryWriter& writer) {
  using Record = typename TTable::Record;
  const auto column = localized::StreamColumn<Record>(language);
  const auto* store = table.Records().get();
  Arvelin::stream::WriteInt32(writer, store ? store->Count() : 0);
  if (!store) return;
  for (const auto& entry : *store) {
    const Record& r = *entry.value;
    // A row without a key still writes an empty string, which keeps the fields of later rows in
    // step.
    Arvelin::stream::WriteString(writer, r.STRKEY ? *r.STRKEY : std::string());
    if (column) Arvelin::stream::WriteString(writer, r.*column);
  }
}

// The search goes on behind the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty, as that would match everywhere.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
  for (size_t at = 0; (at = text.find(what, at)) != std::u16string::npos; at += with.size()) text.replace(at, what.size(), with);
}

}  // namespace

void cStringTable::Serialize(eLanguageType language, runtime::BinaryWriter& writer) const {
  WriteOneLanguage(*this, language, writer);
}

void cClientStringTable::Serialize(eLanguageType language, runtime::BinaryWriter& writer) const {
  WriteOneLanguage(*this, language, writer);
}

// Fills only the column of the given language; a language without one leaves records that have
// just their key.
void cClientStringTable::Deserializes(eLanguageType language, runtime::BinaryReader& reader) {
  const auto column = localized::StreamColumn<Record>(language);
  ReadRows(reader, column ? 2 : 1, kColumnNames, [column](runtime::BinaryReader& in, Record& r, int& col) {
    col = 0;
    r.STRKEY = in.ReadString();
    if (!column) return;
    col = 1;
    r.*column = in.ReadString();
  }, kPlainAdd<cClientStringTable>);
}

std::string cStringTable::GetDurationTimeString(runtime::TimeSpan span) const {
  return GetDurationTimeString(span.Hours(), span.Minutes(), span.Seconds());
}

// Joins the parts that are not zero: 1, 0, 30 gives the hours and the seconds with one space
// between. All zeros give an empty string.
std::string cStringTable::GetDurationTimeString(int32_t hours, int32_t minutes, int32_t seconds) const {
  if (hours == 0 && minutes == 0 && seconds == 0) return {};
  std::string out;
  auto part = [&](int32_t n, const std::string& unit) {
    if (n != 0) out += runtime::Format("{0}{1} ", {n, unit});
  };
  part(hours, HoursString());
  part(minutes, MinutesString());
  part(seconds, SecondsString());
  // Each part ends in a space, so the last one has to be trimmed off.
  const size_t b = out.find_first_not_of(" \t\n\v\f\r");
  if (b == std::string::npos) return {};
  return out.substr(b, out.find_last_not_of(" \t\n\v\f\r") - b + 1);
}

// Resolves a marker from a skill text: ABILITY_2_3 means the third parameter of the value in
// SKILL_ABILITYVALUE_INDEX_02. A malformed marker gives an empty string, which makes
// GetSkillInfoString drop it from the text.
std::string cStringTable::GetAvilityValueString(std::string_view marker, const tbl::cSkillLevelTable_Record& level) const {
  // "ABILITY_<1-5>_<1-5>"
  if (marker.size() != 11 || marker.substr(0, 8) != "ABILITY_" || marker[9] != '_') return {};
  const char value = marker[8], parameter = marker[10];
  if (value < '1' || value > '5' || parameter < '1' || parameter > '5') return {};
  // The five columns are read directly because SKILL_ABILITYVALUE_INDEXS leaves out zeros, and a
  // marker's slot number would then point at the wrong value.
  const int64_t indexes[] = {level.SKILL_ABILITYVALUE_INDEX_01, level.SKILL_ABILITYVALUE_INDEX_02,
                             level.SKILL_ABILITYVALUE_INDEX_03, level.SKILL_ABILITYVALUE_INDEX_04,
                             level.SKILL_ABILITYVALUE_INDEX_05};
  return GetAvilityValueString(indexes[value - '1'], parameter - '0');
}

// Follows the value to its ability, whose type name decides whether the number is a percentage. A
// missing table or record gives an empty string.
std::string cStringTable::GetAvilityValueString(int64_t abilityValueIndex, int32_t parameter) const {
  auto* values = TableManager::skillAbilityValueTable();
  auto* abilities = TableManager::skillAbilityTable();
  cSkillAbilityValueTable::RecordPtr v;
  cSkillAbilityTable::RecordPtr a;
  if (!values || !values->Records() || !values->TryGetRecord(abilityValueIndex, v)) return {};
  if (!abilities || !abilities->Records() || !abilities->TryGetRecord(v->SKILL_ABILITY_INDEX, a)) return {};
  // The fifth parameter is stored in thousandths, so 1500 reads as 1.5. It returns before the rate
  // test and never gets a percent sign.
  if (parameter == 5) return runtime::ToString(static_cast<float>(v->ABILITY_TYPE_VALUE_05) / 1000.0f);
  const int64_t n = parameter == 2   ? v->ABILITY_TYPE_VALUE_02
                    : parameter == 3 ? v->ABILITY_TYPE_VALUE_03
                    : parameter == 4 ? v->ABILITY_TYPE_VALUE_04
                                     : v->ABILITY_TYPE_VALUE_01;
  const std::string name = EnumText(a->ABILITY_TYPE);
  // RATE has to be a whole word between underscores: a name like A_RATE_B counts, GENERATE does
  // not. The break on the last word comes before start would be computed from npos.
  bool rate = false;
  size_t start = 0;
  for (size_t end; !rate; start = end + 1) {
    end = name.find('_', start);
    rate = name.compare(start, end == std::string::npos ? std::string::npos : end - start, "RATE") == 0;
    if (end == std::string::npos) break;
  }
  return rate ? runtime::Format("{0}%", {n}) : runtime::ToString(n);
}

std::string cStringTable::GetSkillInfoString(const tbl::cSkillBasicTable_Record& basic,
                                             const tbl::cSkillLevelTable_Record& level) const {
  // The skill's own description wins if this table has its key; otherwise the level's first
  // description is used.
  const bool own = Records() && ContainsKey(Key(basic.SKILL_DESC_STRKEY.str()));
  std::u16string text = runtime::Utf8ToUtf16(GetLocalizeString(own ? basic.SKILL_DESC_STRKEY : level.SKILL_DESC_STRKEY_01));
  constexpr std::u16string_view kAbility = u"ABILITY";
  // Searching from the start again is fine, because a pass always removes the marker it found and
  // the values put in are numbers or empty.
  for (size_t at; (at = text.find(kAbility)) != std::u16string::npos;) {
    // A full marker is 11 units long: the 7 letters of ABILITY and 4 more for the two underscores
    // and two digits.
    if (text.size() - at < 11) {
      // No room for a marker: drop the word and stop.
      text.erase(at, kAbility.size());
      break;
    }
    const std::u16string marker = text.substr(at, 11);
    const std::u16string value =
        runtime::Utf8ToUtf16(GetAvilityValueString(runtime::Utf16ToUtf8(marker), level));
    // Equal markers are all replaced in one pass, so each distinct marker is looked up once.
    ReplaceAll(text, marker, value);
  }
  std::string out = runtime::Utf16ToUtf8(text);
  // Logged before the words below are filled in, so the log still shows COUNT, TARGET, LENGTH and
  // WIDTH.
  MyDebug::Log([&] {
    return runtime::Format("{0} | {1} | {2} : {3} | {4}",
                           {out, level.SKILL_INDEX, level.SKILL_LEVEL_INDEX, level.SKILL_LENGTH, level.SKILL_WIDTH});
  });
  text = runtime::Utf8ToUtf16(out);
  // These words are replaced wherever they stand in capitals, even inside a longer word, so a
  // skill text cannot use them for anything else.
  ReplaceAll(text, u"COUNT", runtime::Utf8ToUtf16(runtime::ToString(basic.COMBO_MAX_COUNT)));
  ReplaceAll(text, u"TARGET", runtime::Utf8ToUtf16(runtime::ToString(level.SKILL_TARGET_COUNT)));
  ReplaceAll(text, u"LENGTH", runtime::Utf8ToUtf16(runtime::ToString(level.SKILL_LENGTH)));
  ReplaceAll(text, u"WIDTH", runtime::Utf8ToUtf16(runtime::ToString(level.SKILL_WIDTH)));
  return runtime::Utf16ToUtf8(text);
}

std::string cStringTable::GetArenaTierString(eNetArenaRankStep step) const {
  const int v = static_cast<int>(step);
  // Steps outside 1 to 31 fall back to rank 1. The number is padded to two digits, so step 7 looks
  // up RANK_NAME_07.
  const int n = v >= 1 && v <= 31 ? v : 1;
  return GetLocalizeString(runtime::Format("RANK_NAME_{0:00}", {n}));
}

// An unknown world is shown by its number, so the result is never blank for want of a record.
std::string cServerNameTable::GetServerName(int64_t worldId) const {
  RecordPtr r;
  if (!Records() || !TryGetRecord(worldId, r)) return std::to_string(worldId);
  return TableManager::GetLocalizeString(r->SERVER_WORLD_NAME);
}

std::string cWebUrlTable::GetLocalizeUrl(std::string_view tableKey) const {
  RecordPtr r;
  if (!Records() || !TryGetRecord(Key(tableKey), r) || !r) return std::string(tableKey);
  // Only ID_ID reads the ID column; all other languages share KR.
  return TableManager::languageType() == eLanguageType::ID_ID ? r->ID : r->KR;
}

}  // namespace VORN
