#pragma once
// The comma-separated variant of the keyed record table: a header line, then a
// record a line; CR LF separates lines, every comma separates columns. A CSV
// table class supplies SetRecord, which fills a record from one line's columns.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "tables/DictionaryTableImpl.h"

namespace VORN {
struct EnumMemberInfo;
template <class E>
struct EnumInfo;
}  // namespace VORN

namespace Arvelin {

namespace csv {
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string ParseString(const std::string& src_, bool isTag_);
uint8_t ParseByte(const std::string& src_);
int32_t ParseInt(const std::string& src_);
int64_t ParseLong(const std::string& src_);
float ParseFloat(const std::string& src_);
bool ParseBool(const std::string& src_);

// The cells of one load that a number reader could not read (and read as 0):
// how many, and where the first one was. While a load is filling a record,
// the readers note a cell they refuse; the load logs the count once.
struct MalformedCells {
  int count = 0;
  std::string firstText;
  size_t firstLine = 0;  // counting the header as line 1
  size_t firstColumn = 0;  // from 1; 0 when the text was no cell of the line
};
// The line a load fills a record from, for the readers called meanwhile.
class LineScope {
 public:
  LineScope(MalformedCells& cells, std::span<const std::string> columns, size_t line);
  ~LineScope();
  LineScope(const LineScope&) = delete;
  LineScope& operator=(const LineScope&) = delete;

 private:
  LineScope* outer_;
  friend void NoteMalformed(const std::string& src_);
  MalformedCells& cells_;
  std::span<const std::string> columns_;
  size_t line_;
};
void NoteMalformed(const std::string& src_);
void LogMalformed(const std::string& table, const MalformedCells& cells);
}  // namespace csv

template <class TKey, class TValue>
class cCsvTable : public cDictionaryTable<TKey, TValue> {
 public:
  using RecordPtr = typename cDictionaryTable<TKey, TValue>::RecordPtr;
  explicit cCsvTable(std::string fileName_, bool isMultipleFile_ = false)
      : cDictionaryTable<TKey, TValue>(std::move(fileName_), isMultipleFile_) {}

  bool Parse(const engine::TextAsset* tableTextAsset_) override {
    const std::string text = tableTextAsset_ ? AssetText(*tableTextAsset_) : std::string();
    if (text.empty()) return false;
    if (this->_records)
      this->_records->Clear();
    else
      this->New();
    const std::vector<std::string> lines = csv::Split(text, "\r\n");
    if (lines.size() == 1) return true;
    csv::MalformedCells malformed;
    struct Report {
      const std::string& table;
      const csv::MalformedCells& cells;
      ~Report() { csv::LogMalformed(table, cells); }
    } report{this->FileName(), malformed};
    for (size_t n = 1; n < lines.size(); ++n) {
      try {
        std::vector<std::string> columns = csv::Split(lines[n], ",");
        if (columns.size() == 1 && (columns[0].empty() || columns[0] == "\n")) return true;
        RecordPtr record = std::make_shared<TValue>();
        const csv::LineScope scope(malformed, columns, n + 1);
        this->SetRecord(record, columns);
        this->AddRecord(record);
      } catch (const std::exception& e) {
        // Composed for a reader that nothing provides; kept for inspection.
        diagnostic_ = "SYS:[CSV테이블] " + this->FileName() + " (line: " + std::to_string(n + 1) + ") : " + e.what() +
                      " (" + lines[n] + ")";
        return false;
      }
    }
    return true;
  }

  static std::string ParseString(const std::string& src_, bool isTag_ = false) { return csv::ParseString(src_, isTag_); }
  static uint8_t ParseByte(const std::string& src_) { return csv::ParseByte(src_); }
  static int32_t ParseInt(const std::string& src_) { return csv::ParseInt(src_); }
  static int64_t ParseLong(const std::string& src_) { return csv::ParseLong(src_); }
  static float ParseFloat(const std::string& src_) { return csv::ParseFloat(src_); }
  static bool ParseBool(const std::string& src_) { return csv::ParseBool(src_); }
  // The member whose name is exactly the text; the zero value otherwise.
  template <class T>
  static T ParseEnum(const std::string& src_, bool isLogError = true) {
    (void)isLogError;  // changes nothing: nothing is logged
    if constexpr (std::is_enum_v<T>) {
      for (const auto& m : VORN::EnumInfo<T>::Members())
        if (m.name == src_) return static_cast<T>(m.value);
    }
    return T{};
  }

  const std::string& LastDiagnostic() const { return diagnostic_; }

 private:
  std::string diagnostic_;
};

template <class TValue>
class cCsvIntKeyTable : public cCsvTable<int32_t, TValue> {
 public:
  explicit cCsvIntKeyTable(std::string fileName_, bool isMultipleFile_ = false)
      : cCsvTable<int32_t, TValue>(std::move(fileName_), isMultipleFile_) {}
};

template <class TValue>
class cCsvStringKeyTable : public cCsvTable<std::string, TValue> {
 public:
  explicit cCsvStringKeyTable(std::string fileName_, bool isMultipleFile_ = false)
      : cCsvTable<std::string, TValue>(std::move(fileName_), isMultipleFile_) {}
};

template <class TValue>
class cJsonIntKeyTable : public cJsonTable<int32_t, TValue> {
 public:
  explicit cJsonIntKeyTable(std::string fileName_, bool isMultipleFile_ = false)
      : cJsonTable<int32_t, TValue>(std::move(fileName_), isMultipleFile_) {}
};

template <class TValue>
class cJsonStringKeyTable : public cJsonTable<std::string, TValue> {
 public:
  explicit cJsonStringKeyTable(std::string fileName_, bool isMultipleFile_ = false)
      : cJsonTable<std::string, TValue>(std::move(fileName_), isMultipleFile_) {}
};

}  // namespace Arvelin
