/*
 * Looks up texts and web addresses by key in the current language, and reads the string table from
 * a stream that carries one language. Both string tables share one lookup, which answers the key
 * itself when there is no record. The forms with arguments then pass the text found through the
 * formatter.
 */
#include <optional>

#include "framework/Extensions.h"
#include "runtime/Exceptions.h"
#include "tables/DictionaryTableImpl.h"
#include "tables/TableManager.h"
#include "tables/ext/LocalizedText.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cClientWebUrlTable.h"
#include "tables/gen/cStringTable.h"

namespace VORN {

namespace localized {

// Formats the text if it can and otherwise returns it unchanged, whether TryFormat answers false
// or throws a FormatException.
std::string FormatOrKeep(std::string text, std::span<const runtime::FormatArg> args) {
  std::optional<std::string> out;
  try {
    if (Arvelin::Extensions::TryFormat(text, out, args)) return std::move(*out);
  } catch (const runtime::FormatException&) {
    // "{1}" with one argument: the run count saw no placeholder, the formatter
    // found one without its argument. A text lookup must not fail over it.
  }
  return text;
}

}  // namespace localized

namespace {

// A missing text shows up as its own key, so callers always have something to display and cannot
// tell a miss from the result alone.
template <class TTable>
std::string Lookup(const TTable& table, std::string_view tableKey) {
  typename TTable::RecordPtr r;
  // A table between a clear and its next load has no store: nothing to find.
  if (!table.Records() || !table.TryGetRecord(typename TTable::Key(tableKey), r) || !r) return std::string(tableKey);
  return std::string(localized::Column(*r, TableManager::languageType()));
}

}  // namespace

std::string cStringTable::GetLocalizeString(std::string_view tableKey) const { return Lookup(*this, tableKey); }

std::string cStringTable::GetLocalizeString(std::string_view tableKey,
                                            std::span<const runtime::FormatArg> args) const {
  return localized::FormatOrKeep(GetLocalizeString(tableKey), args);
}

// The grade leads to a text key, and that key to the localised format the arguments go into. A
// grade without an entry throws, unlike a missing text key, which comes back as the text.
std::string cStringTable::GetGradeColorStringFormat(eNetGradeType grade,
                                                    std::span<const runtime::FormatArg> args) const {
  const std::string* colour = TableManager::gradeColorString().Find(grade);
  if (!colour) throw runtime::KeyNotFoundException("The given key was not present in the dictionary.");
  return GetLocalizeString(*colour, args);
}

// Reads rows of a key and, if the language has a column here, one text. EN_US gives column 2 and
// two fields a row; a language without a column gives one field, the key.
void cStringTable::Deserializes(eLanguageType language, runtime::BinaryReader& reader) {
  // Index into kColumnNames of the language's column, or none.
  int column = -1;
  switch (language) {
    case eLanguageType::KO_KR: column = 1; break;
    case eLanguageType::EN_US: column = 2; break;
    case eLanguageType::ID_ID: column = 3; break;
    case eLanguageType::JA_JP: column = 4; break;
    case eLanguageType::ZH_TW: column = 5; break;
    default: break;
  }
  ReadRows(reader, column >= 0 ? 2 : 1, kColumnNames,
           [column](runtime::BinaryReader& in, Record& r, int& col, Arvelin::TextArena& texts) {
             // col names the column being read by its place in kColumnNames. It is set before the
             // read, so it is already right if the read throws.
             col = 0;
             Arvelin::stream::ReadString(in, r.STRKEY);
             // The assignment is intended: it moves col to the text column and selects the field
             // in one go.
             switch (col = column) {
               case 1: texts.Read(in, r.KO_KR); break;
               case 2: texts.Read(in, r.EN_US); break;
               case 3: texts.Read(in, r.ID_ID); break;
               case 4: texts.Read(in, r.JA_JP); break;
               case 5: texts.Read(in, r.ZH_TW); break;
               default: break;
             }
           },
           kPlainAdd<cStringTable>);
}

std::string cClientStringTable::GetLocalizeString(std::string_view tableKey) const {
  return Lookup(*this, tableKey);
}

std::string cClientStringTable::GetLocalizeString(std::string_view tableKey,
                                                  std::span<const runtime::FormatArg> args) const {
  return localized::FormatOrKeep(GetLocalizeString(tableKey), args);
}

std::string cClientWebUrlTable::GetLocalizeUrl(std::string_view tableKey) const {
  RecordPtr r;
  if (!Records() || !TryGetRecord(Key(tableKey), r) || !r) return std::string(tableKey);
  // Only ID_ID has an address of its own; other languages all get the KR one.
  return TableManager::languageType() == eLanguageType::ID_ID ? r->ID : r->KR;
}

}  // namespace VORN
