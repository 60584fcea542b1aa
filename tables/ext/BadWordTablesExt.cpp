/*
 * Builds each table's word list and its compiled pattern together on first use. The callers test
 * only the list pointer, so InitBadWords has to set both members; setting the list alone would
 * leave the pattern unbuilt.
 */
#include "tables/gen/cBadWordMessageTable.h"
#include "tables/gen/cBadWordNameTable.h"

namespace VORN {

namespace {

template <class Table, class Column>
std::shared_ptr<const std::vector<std::string>> WordsOf(const Table& table, Column column) {
  // Without records this stays an empty list, not a null pointer, so the lazy initialisation does
  // not repeat.
  auto words = std::make_shared<std::vector<std::string>>();
  if (table.Records()) {
    words->reserve(static_cast<size_t>(table.Records()->Count()));
    for (const auto& entry : *table.Records()) words->push_back(entry.value.get()->*column);
  }
  return words;
}

}  // namespace

void cBadWordNameTable::InitBadWords() {
  _badWords = WordsOf(*this, &Record::BAD_WORD_KR);
  _badWordsPattern = BadWordPattern::Compile(*_badWords);
}

bool cBadWordNameTable::DetectBadWordFromName(const Arvelin::NullableString& name) {
  // A null or empty name counts as a bad one.
  if (!name || name->empty()) return true;
  if (!_badWords) InitBadWords();
  return _badWordsPattern->Matches(*name);
}

void cBadWordMessageTable::InitBadWords() {
  _badWords = WordsOf(*this, &Record::BAD_WORD_MESSAGE_KR);
  _badWordsPattern = BadWordPattern::Compile(*_badWords);
}

const cBadWordMessageTable::WordList& cBadWordMessageTable::badWords() {
  if (!_badWords) InitBadWords();
  return _badWords;
}

const std::shared_ptr<const BadWordPattern>& cBadWordMessageTable::badWordsPattern() {
  if (!_badWords) InitBadWords();
  return _badWordsPattern;
}

}  // namespace VORN
